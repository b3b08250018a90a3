<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AppFrame</name>
    <message>
        <location filename="../src/app/AppFrame.cpp" line="+148"/>
        <source>Error %1: %2</source>
        <translation>Fehler %1: %2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The help could not be opened: %1</source>
        <translation>Die Hilfe konnte nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <location line="+109"/>
        <source>Address Book in Use</source>
        <translation>Adressbuch wird verwendet</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The ZUK database file (%1) was not found.  Do you want to read the help topic to learn how to resolve this problem?</source>
        <translation>Die ZUK-Datenbankdatei (%1) wurde nicht gefunden.  Möchten Sie im Hilfethema nachlesen, wie sich dieses Problem beheben lässt?</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Database File is needed</source>
        <translation>Datenbankdatei wird benötigt</translation>
    </message>
    <message>
        <location filename="../src/app/RecordIndex.cpp" line="+80"/>
        <source>The person ID &apos;%1&apos; is not a number.</source>
        <translation>Die Personen-ID „%1“ ist keine Zahl.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Type mismatch</source>
        <translation>Typen unverträglich</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>There is no record index for &apos;%1&apos;.</source>
        <translation>Für „%1“ gibt es kein Datensatzverzeichnis.</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>The %1 list has not been loaded.</source>
        <translation>Die Liste %1 wurde nicht geladen.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Subscript out of range</source>
        <translation>Index außerhalb des gültigen Bereichs</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <location filename="../src/app/CommandLine.cpp" line="+28"/>
        <source>  print [OPTIONS] [BOOK]  print a report of BOOK into PDF files, with the choices of
                          the printing options screen:
     --kind person|business
     --report addresses|birthdays|planner|lined|notes|labels
     --size large|classic|compact|mini       (default classic)
     --group A/B|C/D|...|X/Y/Z  or  --month January..December
     --side left|right                       (default left)
     --both-lines    both address lines on address reports and labels
     --all-pages     every letter group or month (a batch of all pages)
     --trim-lines    print the trim lines where the screen would ask
     --crop-marks    crop marks at the planner page&apos;s corners (default: as stored)
     --records-per-page N   records on a batch page (default: as stored)
     --output DIR    folder for the PDF files (default: the current folder)
     --help          show these options
</source>
        <translation>  print [OPTIONEN] [BUCH]  einen Bericht von BUCH in PDF-Dateien drucken, mit den
                          Angaben des Bildschirms der Druckoptionen:
     --kind person|business
     --report addresses|birthdays|planner|lined|notes|labels
     --size large|classic|compact|mini       (Vorgabe: classic)
     --group A/B|C/D|...|X/Y/Z  oder  --month January..December
     --side left|right                       (Vorgabe: left)
     --both-lines    beide Adresszeilen auf Adressberichten und Etiketten
     --all-pages     jede Buchstabengruppe oder jeden Monat (alle Seiten als Stapel)
     --trim-lines    die Schnittlinien drucken, wo der Bildschirm fragen würde
     --crop-marks    Schnittmarken an den Ecken der Planerseite (Vorgabe: wie gespeichert)
     --records-per-page N   Datensätze auf einer Stapelseite (Vorgabe: wie gespeichert)
     --output VERZEICHNIS   Ordner für die PDF-Dateien (Vorgabe: der aktuelle Ordner)
     --help          diese Optionen anzeigen
</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>%1: no address book (ZUK.mdb) here; create one with quorvane --new-book DIR</source>
        <translation>%1: hier ist kein Adressbuch (ZUK.mdb); legen Sie eines an mit quorvane --new-book VERZEICHNIS</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>no help from the command line</source>
        <translation>keine Hilfe auf der Befehlszeile</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>%1 needs a value</source>
        <translation>%1 braucht einen Wert</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>%1: &quot;%2&quot; is not one of %3</source>
        <translation>%1: „%2“ ist keiner der Werte %3</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>--records-per-page: &quot;%1&quot; is not a number from 1 to 99</source>
        <translation>--records-per-page: „%1“ ist keine Zahl von 1 bis 99</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>unknown argument %1</source>
        <translation>unbekanntes Argument %1</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>cannot create %1</source>
        <translation>%1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>&quot;%1&quot; is not a letter group or month of this report</source>
        <translation>„%1“ ist keine Buchstabengruppe und kein Monat dieses Berichts</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>--all-pages is not offered for this report</source>
        <translation>--all-pages gibt es für diesen Bericht nicht</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>--both-lines is not offered for this report</source>
        <translation>--both-lines gibt es für diesen Bericht nicht</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>--records-per-page: at most %1 for this report</source>
        <translation>--records-per-page: höchstens %1 für diesen Bericht</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>nothing was printed</source>
        <translation>es wurde nichts gedruckt</translation>
    </message>
</context>
<context>
    <name>DialogPrinterSetup</name>
    <message>
        <location filename="../src/print/PrinterSetup.cpp" line="+32"/>
        <source>Printer Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The system&apos;s default printer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The system&apos;s default printer (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 (not available)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Letter (8.5 by 11 inches)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>A4 (210 by 297 mm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;Printer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Paper &amp;size:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Layout</name>
    <message>
        <location filename="../src/engine/Layout.cpp" line="+246"/>
        <source>%1 (continued)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportCatalogue</name>
    <message>
        <location filename="../src/print/ReportCatalogue.cpp" line="+69"/>
        <source>Day Planner Address Printout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Birthday Printout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Planner Page Printout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Lined Page Printout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Miscellaneous Information Printout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Labels Printout</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportTemplate</name>
    <message>
        <location filename="../src/engine/Template.cpp" line="+22"/>
        <source>Addresses</source>
        <translation>Adressen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Birthdays</source>
        <translation>Geburtstage</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Miscellaneous Information</source>
        <translation>Sonstige Informationen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Prioritized Tasks</source>
        <translation>Aufgaben nach Priorität</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Schedule</source>
        <translation>Termine</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Contact: </source>
        <translation>Kontakt: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Acct </source>
        <translation>Kd.-Nr. </translation>
    </message>
</context>
<context>
    <name>WindowProgress</name>
    <message>
        <location filename="../src/app/WindowProgress.cpp" line="+60"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>%1
%2 of %3</source>
        <translation>%1
%2 von %3</translation>
    </message>
</context>
<context>
    <name>WorkTableWriter</name>
    <message>
        <location filename="../src/reports/WorkTableWriter.cpp" line="+50"/>
        <source>The rows of %1 cannot be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+13"/>
        <source>A row of %1 has %2 values for %3 fields.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+96"/>
        <source>The query is not open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Item not found in this collection: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+108"/>
        <source>No transaction is open.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkTables</name>
    <message>
        <location filename="../src/reports/WorkTables.cpp" line="+43"/>
        <source>There are no address pages for &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmAbout</name>
    <message>
        <location filename="../src/app/frmAbout.cpp" line="+52"/>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Copyright © Quorvane Software.</source>
        <translation>Copyright © Quorvane Software.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All rights reserved.</source>
        <translation>Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>For help and support, see the Help menu.</source>
        <translation>Hilfe und Unterstützung finden Sie im Menü „Hilfe“.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
</context>
<context>
    <name>frmLabels</name>
    <message>
        <location filename="../src/reports/frmLabels.cpp" line="+38"/>
        <source>Label Selection Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Clear All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Beginning Cell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+69"/>
        <source>The beginning cell could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+70"/>
        <source>&apos;%1&apos; is no longer in the address book; it gets no label.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmPrint</name>
    <message>
        <location filename="../src/app/CommandLine.cpp" line="-277"/>
        <source>Print trim lines?</source>
        <translation>Schnittlinien drucken?</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../src/print/frmPrintLabels.cpp" line="+24"/>
        <source>Select Specific Records?</source>
        <translation>Bestimmte Datensätze auswählen?</translation>
    </message>
    <message>
        <location filename="../src/print/frmPrintCommands.cpp" line="+25"/>
        <source>Printing %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Previewing %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Printing All the pages of this report may take several minutes.  Are you sure you want to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Previewing All the pages of this report within numerous different windows may take several minutes.  Are you sure you want to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Confirm Printing of All Pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>All pages have been printed for this report.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Printing has finished</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/print/frmPrintLabels.cpp" line="-3"/>
        <source>Do you want to select specific People (or Businesses) to print labels for?<byte value="xd"/>
If you choose &apos;No&apos; here, ALL of the %1 records will be printed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>No matching %1 Records were found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No matching records were found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/print/frmPrintMargins.cpp" line="+42"/>
        <source>The margin &quot;%1&quot; holds &quot;%2&quot;, which is not a number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The margin &quot;%1&quot; holds %2, which is too large.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <source>The default margin &quot;%1&quot; holds &quot;%2&quot;, which is not a whole number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>The default margin &quot;%1&quot; could not be saved in the settings file &apos;%2&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+56"/>
        <source>The margin %1 is too large.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmSplash</name>
    <message>
        <location filename="../src/app/frmSplash.cpp" line="+28"/>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Copyright © Quorvane Software. All rights reserved.</source>
        <translation>Copyright © Quorvane Software. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Loading %1...</source>
        <translation>%1 wird geladen...</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <location filename="../src/app/main.cpp" line="+22"/>
        <source>Usage: quorvane [DIR]
       quorvane --new-book DIR
       quorvane --demo-book DIR
       quorvane import FILE [BOOK]
       quorvane export FILE [BOOK]
       quorvane print [OPTIONS] [BOOK]
       quorvane sync [OPTIONS] [BOOK]

Quorvane Address Manager keeps an address book in DIR (its file ZUK.mdb).
Without DIR it uses the directory of the program when that holds ZUK.mdb, else
$XDG_DATA_HOME/quorvane (~/.local/share/quorvane), made on first use.

  --new-book DIR   create DIR if needed with a new, empty ZUK.mdb and its help
                   file; an existing ZUK.mdb is never overwritten
  --demo-book DIR  the same, with a few sample persons and businesses
  --help           show this text
  --version        show the version

  import FILE [BOOK]      add the cards of a vCard file (.vcf) or the rows of a CSV
                          file (.csv) to BOOK (a directory with ZUK.mdb)
  export FILE [BOOK]      write every record of BOOK to FILE (.vcf or .csv)
</source>
        <translation>Aufruf: quorvane [VERZEICHNIS]
        quorvane --new-book VERZEICHNIS
        quorvane --demo-book VERZEICHNIS
        quorvane import DATEI [BUCH]
        quorvane export DATEI [BUCH]
        quorvane print [OPTIONEN] [BUCH]
        quorvane sync [OPTIONEN] [BUCH]

Quorvane Address Manager führt ein Adressbuch in VERZEICHNIS (dessen Datei ZUK.mdb).
Ohne VERZEICHNIS nimmt es das Verzeichnis des Programms, wenn dieses eine ZUK.mdb
enthält, sonst $XDG_DATA_HOME/quorvane (~/.local/share/quorvane), das beim ersten
Gebrauch angelegt wird.

  --new-book VERZEICHNIS   legt VERZEICHNIS bei Bedarf an, mit einer neuen, leeren
                           ZUK.mdb und ihrer Hilfedatei; eine vorhandene ZUK.mdb wird
                           nie überschrieben
  --demo-book VERZEICHNIS  ebenso, mit einigen Beispielpersonen und -firmen
  --help                   diesen Text anzeigen
  --version                die Version anzeigen

  import DATEI [BUCH]     die Karten einer vCard-Datei (.vcf) oder die Zeilen einer
                          CSV-Datei (.csv) zu BUCH hinzufügen (ein Verzeichnis mit ZUK.mdb)
  export DATEI [BUCH]     jeden Datensatz von BUCH in DATEI schreiben (.vcf oder .csv)
</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>
The manual page quorvane(1) tells more: man quorvane
</source>
        <translation>
Mehr steht in der Handbuchseite quorvane(1): man quorvane
</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>%1 needs one directory</source>
        <translation>%1 braucht ein Verzeichnis</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>%1 needs FILE and may name BOOK</source>
        <translation>%1 braucht DATEI und kann BUCH nennen</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>unknown arguments</source>
        <translation>unbekannte Argumente</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Usage: quorvane print [OPTIONS] [BOOK]

</source>
        <translation>Aufruf: quorvane print [OPTIONEN] [BUCH]

</translation>
    </message>
</context>
</TS>
