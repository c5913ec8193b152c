<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context><name>QPlatformTheme</name><message><source>Cancel</source><translation>キャンセル</translation></message></context>
</TS>
