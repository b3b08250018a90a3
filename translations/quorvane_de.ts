<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>QPrintDialog</name>
    <message>
        <location filename="../src/print/PrinterSetup.cpp" line="+24"/>
        <source>&amp;Print</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
