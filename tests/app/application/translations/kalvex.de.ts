<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context><name>Menu</name><message><source>Open</source><translation>Öffnen</translation></message></context>
<context><name>KalvexApplication</name><message><source>English</source><translation>Englisch aus der Anwendung</translation></message></context>
</TS>
