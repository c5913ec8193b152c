<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context><name>KalvexApplication</name><message><source>German</source><translation>Deutsch</translation></message></context>
<context><name>KalvexApplication</name><message><source>Japanese</source><translation>Japanisch</translation></message></context>
<context><name>KalvexApplication</name><message><source>Japan</source><translation>Nippon</translation></message></context>
</TS>
