<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context><name>GUI::PathPreferences</name><message><source>Kalvex Setup</source><translation>Kalvex einrichten</translation></message></context>
<context><name>HotkeyPresetTable</name><message><source>Kalvex Hotkeys</source><translation>Kalvex-Tasten</translation></message></context>
</TS>
