<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context><name>Menu</name><message><source>Open</source><translation>開く</translation></message></context>
</TS>
