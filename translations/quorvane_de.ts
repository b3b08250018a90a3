<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AppFrame</name>
    <message>
        <location filename="../src/app/AppFrame.cpp" line="+166"/>
        <source>Error %1: %2</source>
        <translation>Fehler %1: %2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The help could not be opened: %1</source>
        <translation>Die Hilfe konnte nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <location line="+120"/>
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
        <location filename="../src/app/RecordIndex.cpp" line="+84"/>
        <source>The person ID &apos;%1&apos; is not a number.</source>
        <translation>Die Personen-ID „%1“ ist keine Zahl.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Type mismatch</source>
        <translation>Typen unverträglich</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>There is no record index for &apos;%1&apos;.</source>
        <translation>Für „%1“ gibt es kein Datensatzverzeichnis.</translation>
    </message>
    <message>
        <location line="+60"/>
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
    <name>AtomicFile</name>
    <message>
        <location filename="../src/data/AtomicFile.cpp" line="+28"/>
        <source>&apos;%1&apos; is a folder, not a file; it was left as it is and nothing was written.</source>
        <translation>„%1“ ist ein Ordner, keine Datei; er wurde so belassen und es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&apos;%1&apos; is a device, not a file; it was left as it is and nothing was written.</source>
        <translation>„%1“ ist ein Gerät, keine Datei; es wurde so belassen und es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&apos;%1&apos; is a FIFO (a named pipe), not a file; it was left as it is and nothing was written.</source>
        <translation>„%1“ ist ein FIFO (eine benannte Pipe), keine Datei; es wurde so belassen und es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&apos;%1&apos; is a socket, not a file; it was left as it is and nothing was written.</source>
        <translation>„%1“ ist ein Socket, keine Datei; es wurde so belassen und es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&apos;%1&apos; is not a regular file, not a file; it was left as it is and nothing was written.</source>
        <translation>„%1“ ist keine gewöhnliche Datei; es wurde so belassen und es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>&apos;%1&apos; could not be written: its symbolic links go round in a circle.</source>
        <translation>„%1“ konnte nicht geschrieben werden: seine symbolischen Verknüpfungen bilden einen Kreis.</translation>
    </message>
    <message>
        <location line="+51"/>
        <location line="+27"/>
        <source>&apos;%1&apos; is not open for writing.</source>
        <translation>„%1“ ist nicht zum Schreiben geöffnet.</translation>
    </message>
</context>
<context>
    <name>BirthdayFields</name>
    <message>
        <location filename="../src/details/BirthdayFields.cpp" line="+53"/>
        <source>&amp;Birthday:</source>
        <translation>&amp;Geburtstag:</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>SS&amp;N:</source>
        <translation>&amp;SV-Nr.:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Age:</source>
        <translation>Alter:</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>The stored birth month &apos;%1&apos; is not a month.</source>
        <translation>Der gespeicherte Geburtsmonat „%1“ ist kein Monat.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Invalid property value</source>
        <translation>Ungültiger Eigenschaftswert</translation>
    </message>
</context>
<context>
    <name>BookExchange</name>
    <message>
        <location filename="../src/exchange/BookExchange.cpp" line="+487"/>
        <source>%1, %2 and %3</source>
        <translation>%1, %2 und %3</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+789"/>
        <source>1 person</source>
        <translation>1 Person</translation>
    </message>
    <message>
        <location line="-788"/>
        <location line="+789"/>
        <source>%1 persons</source>
        <translation>%1 Personen</translation>
    </message>
    <message>
        <location line="-788"/>
        <location line="+789"/>
        <source>1 business</source>
        <translation>1 Firma</translation>
    </message>
    <message>
        <location line="-788"/>
        <location line="+789"/>
        <source>%1 businesses</source>
        <translation>%1 Firmen</translation>
    </message>
    <message>
        <location line="-788"/>
        <location line="+789"/>
        <source>1 dependent</source>
        <translation>1 Angehöriger</translation>
    </message>
    <message>
        <location line="-788"/>
        <location line="+789"/>
        <source>%1 dependents</source>
        <translation>%1 Angehörige</translation>
    </message>
    <message>
        <location line="-611"/>
        <source>a dependent of a person neither in the file nor in the book, left out</source>
        <translation>ein Angehöriger einer Person, die weder in der Datei noch im Buch steht, ausgelassen</translation>
    </message>
    <message>
        <location line="+227"/>
        <source>A record of the book went missing during the import.</source>
        <translation>Ein Datensatz des Buchs ist während des Imports verloren gegangen.</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>The import from %1 was cancelled at line %2; what was read before it was imported:
%3 added.</source>
        <translation>Der Import aus %1 wurde bei Zeile %2 abgebrochen; was bis dahin gelesen war, wurde importiert:
%3 hinzugefügt.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Imported from %1:
%2 added.</source>
        <translation>Importiert aus %1:
%2 hinzugefügt.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 updated.</source>
        <translation>%1 aktualisiert.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 unchanged.</source>
        <translation>%1 unverändert.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The address book holds at most %1 persons: %2 not added.</source>
        <translation>Das Adressbuch fasst höchstens %1 Personen: %2 nicht hinzugefügt.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>1 person was</source>
        <translation>1 Person wurde</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 persons were</source>
        <translation>%1 Personen wurden</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The address book holds at most %1 businesses: %2 not added.</source>
        <translation>Das Adressbuch fasst höchstens %1 Firmen: %2 nicht hinzugefügt.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>1 business was</source>
        <translation>1 Firma wurde</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 businesses were</source>
        <translation>%1 Firmen wurden</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>Person %1</source>
        <translation>Person %1</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Business %1</source>
        <translation>Firma %1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Error %1: %2</source>
        <translation>Fehler %1: %2</translation>
    </message>
    <message>
        <location line="+41"/>
        <location line="+4"/>
        <source>%1 Nothing was imported.</source>
        <translation>%1 Es wurde nichts importiert.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>%1: not a vCard (.vcf) or CSV (.csv) file</source>
        <translation>%1: keine vCard-Datei (.vcf) und keine CSV-Datei (.csv)</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Importing %1 (kB read)</source>
        <translation>%1 wird importiert (kB gelesen)</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>%1 holds no cards: nothing was imported.</source>
        <translation>%1 enthält keine Karten: es wurde nichts importiert.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 holds no records: nothing was imported.</source>
        <translation>%1 enthält keine Datensätze: es wurde nichts importiert.</translation>
    </message>
    <message>
        <location line="+81"/>
        <source>%1: name a .vcf or a .csv file</source>
        <translation>%1: geben Sie eine .vcf- oder .csv-Datei an</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Exporting to %1</source>
        <translation>Export nach %1</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>The export was cancelled after %1 of %2 records; %3 was not written.</source>
        <translation>Der Export wurde nach %1 von %2 Datensätzen abgebrochen; %3 wurde nicht geschrieben.</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Exported to %1:
%2, %3 and %4.</source>
        <translation>Exportiert nach %1:
%2, %3 und %4.</translation>
    </message>
</context>
<context>
    <name>BookLock</name>
    <message>
        <location filename="../src/data/BookLock.cpp" line="+60"/>
        <source>%1 (process %2)</source>
        <translation>%1 (Prozess %2)</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+10"/>
        <source>another program</source>
        <translation>einem anderen Programm</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>The address book &apos;%1&apos; is in use by %2. Only one program at a time may change an address book: close the other one, then try again.</source>
        <translation>Das Adressbuch „%1“ wird von %2 verwendet. Nur jeweils ein Programm darf ein Adressbuch ändern: schließen Sie das andere und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The folder &apos;%1&apos; cannot be written to, so the address book &apos;%2&apos; could not be opened for changes. Check that you may write to the folder.</source>
        <translation>In den Ordner „%1“ kann nicht geschrieben werden, daher konnte das Adressbuch „%2“ nicht zum Ändern geöffnet werden. Prüfen Sie, ob Sie in den Ordner schreiben dürfen.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The address book &apos;%1&apos; could not be reserved for changes: &apos;%2&apos;: %3</source>
        <translation>Das Adressbuch „%1“ konnte nicht für Änderungen reserviert werden: „%2“: %3</translation>
    </message>
    <message>
        <location line="+85"/>
        <source>&apos;%1&apos; is a symbolic link, not the lock of the address book &apos;%2&apos;; it was left as it is and the book was not opened.</source>
        <translation>„%1“ ist eine symbolische Verknüpfung, nicht die Sperre des Adressbuchs „%2“; sie wurde so belassen und das Buch wurde nicht geöffnet.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>&apos;%1&apos; is not the lock file of the address book &apos;%2&apos;; it was left as it is and the book was not opened.</source>
        <translation>„%1“ ist nicht die Sperrdatei des Adressbuchs „%2“; sie wurde so belassen und das Buch wurde nicht geöffnet.</translation>
    </message>
</context>
<context>
    <name>BrowserHelpOpener</name>
    <message>
        <location filename="../src/app/HelpOpener.cpp" line="+23"/>
        <source>the help file &apos;%1&apos; was not found</source>
        <translation>die Hilfedatei „%1“ wurde nicht gefunden</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Open the help topic</source>
        <translation>Das Hilfethema öffnen</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>no web browser could be started to show &apos;%1&apos;</source>
        <translation>es konnte kein Webbrowser gestartet werden, um „%1“ anzuzeigen</translation>
    </message>
</context>
<context>
    <name>Calibration</name>
    <message>
        <location filename="../src/engine/Calibration.cpp" line="+93"/>
        <source>Each corner cross is printed 25.4 mm (1 in) from the two nearest edges of the paper; the middle cross lies at its centre.</source>
        <translation>Jedes Eckkreuz wird 25,4 mm (1 Zoll) von den beiden nächsten Papierkanten gedruckt; das mittlere Kreuz liegt in der Mitte.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Measure from the paper&apos;s left edge and from its top edge to the centre of the top left cross.</source>
        <translation>Messen Sie von der linken und von der oberen Papierkante bis zur Mitte des Kreuzes oben links.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Enter how far the print must move to land on its mark under Printer correction on the Page Settings tab:</source>
        <translation>Geben Sie unter „Druckerkorrektur“ auf der Registerkarte „Seiteneinstellungen“ ein, wie weit der Druck verschoben werden muss, um auf seiner Marke zu liegen:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>a cross 23.4 mm from the left edge and 24.4 mm from the top needs 2 mm to the right and 1 mm down.</source>
        <translation>ein Kreuz 23,4 mm von der linken Kante und 24,4 mm von oben braucht 2 mm nach rechts und 1 mm nach unten.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The rulers count millimetres and inches from the paper&apos;s edges; 100 mm on them must measure 100 mm, or the printer scales the page.</source>
        <translation>Die Lineale zählen Millimeter und Zoll ab den Papierkanten; 100 mm darauf müssen 100 mm messen, sonst skaliert der Drucker die Seite.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Calibration page: %1 paper</source>
        <translation>Kalibrierseite: Papier %1</translation>
    </message>
</context>
<context>
    <name>CardMapping</name>
    <message>
        <location filename="../src/sync/CardMapping.cpp" line="+232"/>
        <source>more than one card</source>
        <translation>mehr als eine Karte</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>not a card</source>
        <translation>keine Karte</translation>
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
     --whole-sheets  a batch as whole sheets, fronts and backs in one PDF
                     (default: as stored)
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
     --whole-sheets  einen Stapel als ganze Bogen, Vorder- und Rückseiten in einem PDF
                     (Vorgabe: wie gespeichert)
     --records-per-page N   Datensätze auf einer Stapelseite (Vorgabe: wie gespeichert)
     --output VERZEICHNIS   Ordner für die PDF-Dateien (Vorgabe: der aktuelle Ordner)
     --help          diese Optionen anzeigen
</translation>
    </message>
    <message>
        <location line="+34"/>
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
        <location line="+51"/>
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
        <location line="+45"/>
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
        <location line="+16"/>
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
    <name>Csv</name>
    <message>
        <location filename="../src/exchange/Csv.cpp" line="+95"/>
        <source>a row longer than %1 MB</source>
        <translation>eine Zeile länger als %1 MB</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>a quote that is never closed</source>
        <translation>ein Anführungszeichen, das nie geschlossen wird</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>text after a closing quote (a quote out of place)</source>
        <translation>Text nach einem schließenden Anführungszeichen (ein Anführungszeichen an falscher Stelle)</translation>
    </message>
    <message>
        <location line="+166"/>
        <source>the name</source>
        <translation>der Name</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>the birthday</source>
        <translation>der Geburtstag</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the address</source>
        <translation>die Adresse</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the field</source>
        <translation>das Feld</translation>
    </message>
    <message>
        <location line="+537"/>
        <location line="+38"/>
        <location line="+132"/>
        <location line="+313"/>
        <source>column %1</source>
        <translation>Spalte %1</translation>
    </message>
    <message>
        <location line="-463"/>
        <source>left out: %1 was filled from %2 first</source>
        <translation>ausgelassen: %1 wurde schon aus %2 gefüllt</translation>
    </message>
    <message>
        <location line="+77"/>
        <source>not a date this program reads</source>
        <translation>kein Datum, das dieses Programm lesen kann</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>left out: the address is another column&apos;s</source>
        <translation>ausgelassen: die Adresse gehört zu einer anderen Spalte</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>left out: its street, city and postal code could not be told apart</source>
        <translation>ausgelassen: Straße, Ort und Postleitzahl ließen sich nicht auseinanderhalten</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>number %1</source>
        <translation>Nummer %1</translation>
    </message>
    <message>
        <location line="+94"/>
        <location line="+170"/>
        <source>Line %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <location line="-169"/>
        <source>Line %1 (%2)</source>
        <translation>Zeile %1 (%2)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>kind &quot;%1&quot; is not Person, Business or Dependent, row left out</source>
        <translation>Art „%1“ ist weder Person noch Business noch Dependent, Zeile ausgelassen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>a dependent whose person row was left out</source>
        <translation>ein Angehöriger, dessen Personenzeile ausgelassen wurde</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a dependent without a person row above it</source>
        <translation>ein Angehöriger ohne Personenzeile darüber</translation>
    </message>
    <message>
        <location line="+37"/>
        <location line="+37"/>
        <source>left out: the book keeps one e-mail address</source>
        <translation>ausgelassen: das Buch führt nur eine E-Mail-Adresse</translation>
    </message>
    <message>
        <location line="-33"/>
        <location line="+37"/>
        <source>left out: the book keeps one web address</source>
        <translation>ausgelassen: das Buch führt nur eine Webadresse</translation>
    </message>
    <message>
        <location line="-33"/>
        <location line="+11"/>
        <source>no name, row left out</source>
        <translation>kein Name, Zeile ausgelassen</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>left out: no such field for a dependent</source>
        <translation>ausgelassen: kein solches Feld bei Angehörigen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>left out: no such field for a business</source>
        <translation>ausgelassen: kein solches Feld bei Firmen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>left out: no such field for a person</source>
        <translation>ausgelassen: kein solches Feld bei Personen</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>%1, row left out</source>
        <translation>%1, Zeile ausgelassen</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>cells past the last column</source>
        <translation>Zellen hinter der letzten Spalte</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>left out: the header row names no column for them</source>
        <translation>ausgelassen: die Kopfzeile nennt keine Spalte für sie</translation>
    </message>
</context>
<context>
    <name>Database</name>
    <message>
        <location filename="../src/data/Database.cpp" line="+99"/>
        <source>The disk is full: the address book could not be written. Free some space and try again.</source>
        <translation>Der Datenträger ist voll: das Adressbuch konnte nicht geschrieben werden. Schaffen Sie Platz und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The address book is busy: another program is using it. Try again in a moment.</source>
        <translation>Das Adressbuch ist belegt: ein anderes Programm verwendet es. Versuchen Sie es gleich noch einmal.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The address book can only be read, not changed.</source>
        <translation>Das Adressbuch kann nur gelesen, nicht geändert werden.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The file is not an address book database, or it is damaged.</source>
        <translation>Die Datei ist keine Adressbuch-Datenbank oder sie ist beschädigt.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The file could not be opened.</source>
        <translation>Die Datei konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>A disk error stopped the address book from being read or written.</source>
        <translation>Ein Datenträgerfehler hat das Lesen oder Schreiben des Adressbuchs verhindert.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The change would create a duplicate record.</source>
        <translation>Die Änderung würde einen doppelten Datensatz erzeugen.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The change was refused by a rule of the address book.</source>
        <translation>Die Änderung wurde von einer Regel des Adressbuchs abgelehnt.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Permission to use the address book was denied.</source>
        <translation>Der Zugriff auf das Adressbuch wurde verweigert.</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>The file &apos;%1&apos; is not an address book database, or it is damaged.</source>
        <translation>Die Datei „%1“ ist keine Adressbuch-Datenbank oder sie ist beschädigt.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>&apos;%1&apos; is not a valid path. Make sure that the path name is spelled correctly and that the folder exists.</source>
        <translation>„%1“ ist kein gültiger Pfad. Prüfen Sie, ob der Pfad richtig geschrieben ist und der Ordner existiert.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Could not find file &apos;%1&apos;.</source>
        <translation>Die Datei „%1“ wurde nicht gefunden.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&apos;%1&apos; is a folder, not an address book file.</source>
        <translation>„%1“ ist ein Ordner, keine Adressbuchdatei.</translation>
    </message>
    <message>
        <location line="+61"/>
        <source>The address book &apos;%1&apos; was made by a newer version of the program and cannot be opened by this one.</source>
        <translation>Das Adressbuch „%1“ wurde von einer neueren Version des Programms angelegt und kann von dieser nicht geöffnet werden.</translation>
    </message>
    <message>
        <location line="+18"/>
        <location line="+228"/>
        <source>The file &apos;%1&apos; could not be read: %2</source>
        <translation>Die Datei „%1“ konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location line="-221"/>
        <source>The file &apos;%1&apos; is a database of another program, not an address book. It was left as it is.</source>
        <translation>Die Datei „%1“ ist eine Datenbank eines anderen Programms, kein Adressbuch. Sie wurde so belassen.</translation>
    </message>
    <message>
        <location line="+35"/>
        <location line="+105"/>
        <source>The file &apos;%1&apos; cannot be read: permission denied.</source>
        <translation>Die Datei „%1“ kann nicht gelesen werden: Zugriff verweigert.</translation>
    </message>
    <message>
        <location line="-101"/>
        <location line="+51"/>
        <location line="+70"/>
        <source>The file &apos;%1&apos; could not be opened: %2</source>
        <translation>Die Datei „%1“ konnte nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <location line="-106"/>
        <source>&apos;%1&apos; is not a regular file, so it cannot be an address book. It was left as it is.</source>
        <translation>„%1“ ist keine gewöhnliche Datei und kann daher kein Adressbuch sein. Sie wurde so belassen.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The file &apos;%1&apos; is empty, not an address book. It was left as it is.</source>
        <translation>Die Datei „%1“ ist leer, kein Adressbuch. Sie wurde so belassen.</translation>
    </message>
    <message>
        <location line="+106"/>
        <source>The address book &apos;%1&apos; cannot be opened for changes: the disk it is on can only be read.</source>
        <translation>Das Adressbuch „%1“ kann nicht zum Ändern geöffnet werden: sein Datenträger kann nur gelesen werden.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The address book &apos;%1&apos; cannot be opened for changes: the file can only be read, not written to. Check that you may write to it.</source>
        <translation>Das Adressbuch „%1“ kann nicht zum Ändern geöffnet werden: die Datei kann nur gelesen, nicht geschrieben werden. Prüfen Sie, ob Sie sie schreiben dürfen.</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>The folder &apos;%1&apos; cannot be written to, so the address book &apos;%2&apos; could not be opened for changes. Check that you may write to the folder.</source>
        <translation>In den Ordner „%1“ kann nicht geschrieben werden, daher konnte das Adressbuch „%2“ nicht zum Ändern geöffnet werden. Prüfen Sie, ob Sie in den Ordner schreiben dürfen.</translation>
    </message>
    <message>
        <location line="+71"/>
        <source>The address book &apos;%1&apos; could not be read: %2</source>
        <translation>Das Adressbuch „%1“ konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location line="+47"/>
        <location line="+115"/>
        <source>No address book is open.</source>
        <translation>Es ist kein Adressbuch geöffnet.</translation>
    </message>
    <message>
        <location line="+96"/>
        <source>No transaction is open.</source>
        <translation>Es ist keine Transaktion geöffnet.</translation>
    </message>
</context>
<context>
    <name>DavXml</name>
    <message>
        <location filename="../src/sync/DavXml.cpp" line="+131"/>
        <source>the answer is not a WebDAV multistatus</source>
        <translation>die Antwort ist kein WebDAV-Multistatus</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>%1 (line %2)</source>
        <translation>%1 (Zeile %2)</translation>
    </message>
</context>
<context>
    <name>DialogPrinterSetup</name>
    <message>
        <location filename="../src/print/PrinterSetup.cpp" line="+32"/>
        <source>Printer Setup</source>
        <translation>Druckereinrichtung</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The system&apos;s default printer</source>
        <translation>Standarddrucker des Systems</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The system&apos;s default printer (%1)</source>
        <translation>Standarddrucker des Systems (%1)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 (not available)</source>
        <translation>%1 (nicht verfügbar)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Letter (8.5 by 11 inches)</source>
        <translation>Letter (8,5 × 11 Zoll)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>A4 (210 by 297 mm)</source>
        <translation>A4 (210 × 297 mm)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;Printer:</source>
        <translation>&amp;Drucker:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Paper &amp;size:</source>
        <translation>&amp;Papiergröße:</translation>
    </message>
</context>
<context>
    <name>ForeignIds</name>
    <message>
        <location filename="../src/data/ForeignIds.cpp" line="+36"/>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Person</source>
        <translation>Person</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Business</source>
        <translation>Firma</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dependent</source>
        <translation>Angehörige/r</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 %2 (%3)%4</source>
        <translation>%1 %2 (%3)%4</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>no name</source>
        <translation>ohne Namen</translation>
    </message>
</context>
<context>
    <name>ImportInput</name>
    <message>
        <location filename="../src/exchange/ImportInput.cpp" line="+20"/>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>a device</source>
        <translation>ein Gerät</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>a named pipe (FIFO)</source>
        <translation>eine benannte Pipe (FIFO)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>%1 is %2, not a file of records: nothing was imported.</source>
        <translation>%1 ist %2, keine Datei mit Datensätzen: es wurde nichts importiert.</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>%1 could not be read: %2</source>
        <translation>%1 konnte nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>ImportNotes</name>
    <message>
        <location filename="../src/exchange/ImportNotes.cpp" line="+105"/>
        <source>1 entry left out:</source>
        <translation>1 Eintrag ausgelassen:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 entries left out:</source>
        <translation>%1 Einträge ausgelassen:</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>... and %1 more</source>
        <translation>... und %1 weitere</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Kept whole in the memo:</source>
        <translation>Vollständig im Memo aufbewahrt:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cut to the entry limits:</source>
        <translation>Auf die Längen der Einträge gekürzt:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Not imported:</source>
        <translation>Nicht importiert:</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>1 value</source>
        <translation>1 Wert</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 values</source>
        <translation>%1 Werte</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 and %2 more</source>
        <translation>%1 und %2 weitere</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1: %2 (%3)</source>
        <translation>%1: %2 (%3)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1: %2 %3</source>
        <translation>%1: %2 – %3</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1: %2 %3 (%4)</source>
        <translation>%1: %2 – %3 (%4)</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Ignored, with the number of values (no place in the book): %1.</source>
        <translation>Übergangen, mit der Zahl der Werte (kein Platz im Buch): %1.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The file held 1 NUL byte (the first on line %1); it was left out of the text.</source>
        <translation>Die Datei enthielt 1 NUL-Byte (das erste in Zeile %1); es wurde aus dem Text entfernt.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The file held %1 NUL bytes (the first on line %2); they were left out of the text.</source>
        <translation>Die Datei enthielt %1 NUL-Bytes (das erste in Zeile %2); sie wurden aus dem Text entfernt.</translation>
    </message>
</context>
<context>
    <name>Layout</name>
    <message>
        <location filename="../src/engine/Layout.cpp" line="+249"/>
        <source>%1 (continued)</source>
        <translation>%1 (Fortsetzung)</translation>
    </message>
</context>
<context>
    <name>NewBook</name>
    <message>
        <location filename="../src/data/NewBook.cpp" line="+68"/>
        <source>No directory was named for the new address book.</source>
        <translation>Für das neue Adressbuch wurde kein Verzeichnis angegeben.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&apos;%1&apos; is a file, not a directory; no address book was made.</source>
        <translation>„%1“ ist eine Datei, kein Verzeichnis; es wurde kein Adressbuch angelegt.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The directory &apos;%1&apos; could not be created.</source>
        <translation>Das Verzeichnis „%1“ konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+13"/>
        <source>&apos;%1&apos; already exists. It was left as it is; no new address book was made there.</source>
        <translation>„%1“ gibt es schon. Es wurde so belassen; dort wurde kein neues Adressbuch angelegt.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&apos;%1&apos; could not be created: %2</source>
        <translation>„%1“ konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The address book &apos;%1&apos; could not be made: %2</source>
        <translation>Das Adressbuch „%1“ konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+5"/>
        <source>the program&apos;s help text is missing</source>
        <translation>der Hilfetext des Programms fehlt</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>A new address book was made in &apos;%1&apos;, but its help file could not be written: %2</source>
        <translation>In „%1“ wurde ein neues Adressbuch angelegt, aber seine Hilfedatei konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>A new, empty address book was made in &apos;%1&apos;. Start it with: quorvane %2</source>
        <translation>In „%1“ wurde ein neues, leeres Adressbuch angelegt. Starten Sie es mit: quorvane %2</translation>
    </message>
    <message>
        <location line="+213"/>
        <source>The sample records could not be added: %1</source>
        <translation>Die Beispieldatensätze konnten nicht hinzugefügt werden: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Added %1 sample persons, %2 dependents and %3 businesses.</source>
        <translation>%1 Beispielpersonen, %2 Angehörige und %3 Firmen hinzugefügt.</translation>
    </message>
</context>
<context>
    <name>Output</name>
    <message>
        <location filename="../src/engine/Output.cpp" line="+230"/>
        <source>The report was not started.</source>
        <translation>Der Bericht wurde nicht begonnen.</translation>
    </message>
    <message>
        <location line="+101"/>
        <source>Printing needs CUPS, the system&apos;s printing service, which is not installed (Debian: libcups2). Have reports printed into a folder as PDF files instead.</source>
        <translation>Zum Drucken wird CUPS benötigt, der Druckdienst des Systems, der nicht installiert ist (Debian: libcups2). Lassen Sie Berichte stattdessen als PDF-Dateien in einen Ordner drucken.</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>No printer is set up on this computer. Set one up in the system&apos;s printer settings, or have reports printed into a folder as PDF files.</source>
        <translation>Auf diesem Computer ist kein Drucker eingerichtet. Richten Sie einen in den Druckereinstellungen des Systems ein, oder lassen Sie Berichte als PDF-Dateien in einen Ordner drucken.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The printer &apos;%1&apos; is not available.</source>
        <translation>Der Drucker „%1“ ist nicht verfügbar.</translation>
    </message>
    <message>
        <location line="+110"/>
        <source>The printer &apos;%1&apos; did not take the report: %2</source>
        <translation>Der Drucker „%1“ hat den Bericht nicht angenommen: %2</translation>
    </message>
</context>
<context>
    <name>Painter</name>
    <message>
        <location filename="../src/engine/Painter.cpp" line="+15"/>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>%1 inches past the right margin</source>
        <translation>%1 Zoll über den rechten Rand hinaus</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 inches past the bottom margin</source>
        <translation>%1 Zoll über den unteren Rand hinaus</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The report&apos;s page (%1 by %2 inches) does not fit on %3 paper at the margins left %4, right %5, top %6 and bottom %7 twips: it would run %8. Nothing was printed. Make the margins smaller or print on larger paper.</source>
        <translation>Die Seite des Berichts (%1 × %2 Zoll) passt bei den Rändern links %4, rechts %5, oben %6 und unten %7 Twips nicht auf Papier %3: sie ragte %8. Es wurde nichts gedruckt. Verkleinern Sie die Ränder oder drucken Sie auf größeres Papier.</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>%1 by %2 inches</source>
        <translation>%1 × %2 Zoll</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The planner page (%1) is larger than %2 paper (%3 by %4 inches). Nothing was printed. Choose larger paper in Printer Setup, or a smaller planner size.</source>
        <translation>Die Planerseite (%1) ist größer als Papier %2 (%3 × %4 Zoll). Es wurde nichts gedruckt. Wählen Sie unter „Drucker einrichten“ größeres Papier oder eine kleinere Planergröße.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>%1 inches past its left edge</source>
        <translation>%1 Zoll über seine linke Kante hinaus</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 inches past its right edge</source>
        <translation>%1 Zoll über seine rechte Kante hinaus</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 inches past its top edge</source>
        <translation>%1 Zoll über seine obere Kante hinaus</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 inches past its bottom edge</source>
        <translation>%1 Zoll über seine untere Kante hinaus</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The planner page (%1) does not fit on the %2 sheet as the left side&apos;s margins place it: it would run %3. Nothing was printed. Change the left side&apos;s top margin on the Page Settings tab, or print on other paper.</source>
        <translation>Die Planerseite (%1) passt nicht auf den Bogen %2, so wie die Ränder der linken Seite sie platzieren: sie ragte %3. Es wurde nichts gedruckt. Ändern Sie den oberen Rand der linken Seite auf der Registerkarte „Seiteneinstellungen“ oder drucken Sie auf anderes Papier.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The planner page (%1) does not fit on the %2 sheet as the left side&apos;s margins place it: it would run %3. Nothing was printed. Change the left side&apos;s left margin on the Page Settings tab, or print on other paper.</source>
        <translation>Die Planerseite (%1) passt nicht auf den Bogen %2, so wie die Ränder der linken Seite sie platzieren: sie ragte %3. Es wurde nichts gedruckt. Ändern Sie den linken Rand der linken Seite auf der Registerkarte „Seiteneinstellungen“ oder drucken Sie auf anderes Papier.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The planner page (%1) does not fit on the %2 sheet as the right side&apos;s margins place it: it would run %3. Nothing was printed. Change the right side&apos;s top margin on the Page Settings tab, or print on other paper.</source>
        <translation>Die Planerseite (%1) passt nicht auf den Bogen %2, so wie die Ränder der rechten Seite sie platzieren: sie ragte %3. Es wurde nichts gedruckt. Ändern Sie den oberen Rand der rechten Seite auf der Registerkarte „Seiteneinstellungen“ oder drucken Sie auf anderes Papier.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The planner page (%1) does not fit on the %2 sheet as the right side&apos;s margins place it: it would run %3. Nothing was printed. Change the right side&apos;s left margin on the Page Settings tab, or print on other paper.</source>
        <translation>Die Planerseite (%1) passt nicht auf den Bogen %2, so wie die Ränder der rechten Seite sie platzieren: sie ragte %3. Es wurde nichts gedruckt. Ändern Sie den linken Rand der rechten Seite auf der Registerkarte „Seiteneinstellungen“ oder drucken Sie auf anderes Papier.</translation>
    </message>
</context>
<context>
    <name>PasswordStore</name>
    <message>
        <location filename="../src/sync/PasswordStore.cpp" line="+100"/>
        <source>Quorvane Address Manager sync: %1 at %2</source>
        <translation>Quorvane Address Manager, Synchronisierung: %1 auf %2</translation>
    </message>
    <message>
        <location line="+87"/>
        <source>The folder %1 could not be made.</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden.</translation>
    </message>
</context>
<context>
    <name>PrintEngine</name>
    <message>
        <location filename="../src/engine/PrintEngine.cpp" line="+170"/>
        <source>The address book &apos;%1&apos; has no table %2, which the report reads.</source>
        <translation>Das Adressbuch „%1“ hat keine Tabelle %2, die der Bericht liest.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The table %1 has no field %2 to order the report by.</source>
        <translation>Die Tabelle %1 hat kein Feld %2, nach dem der Bericht sortiert wird.</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>The table %1 could not be read: %2</source>
        <translation>Die Tabelle %1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>A4</source>
        <comment>paper size</comment>
        <translation>A4</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Letter</source>
        <comment>paper size</comment>
        <translation>Letter</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>The report could not be prepared for the printer: no room for it in the folder &apos;%1&apos; (%2).</source>
        <translation>Der Bericht konnte nicht für den Drucker vorbereitet werden: im Ordner „%1“ ist kein Platz dafür (%2).</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The folder &apos;%1&apos; for printed reports could not be made.</source>
        <translation>Der Ordner „%1“ für gedruckte Berichte konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <location line="+137"/>
        <source>%1, fronts</source>
        <translation>%1, Vorderseiten</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Refeed Pages</source>
        <translation>Seiten erneut einlegen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Refeed the %1 sheets that were just printed so that their backs will be printed.
Press OK to continue.</source>
        <translation>Legen Sie die %1 eben gedruckten Bogen erneut ein, damit ihre Rückseiten gedruckt werden.
Klicken Sie auf OK, um fortzufahren.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1, backs</source>
        <translation>%1, Rückseiten</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Report did not print</source>
        <translation>Bericht wurde nicht gedruckt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The report did not print.

Error: %1</source>
        <translation>Der Bericht wurde nicht gedruckt.

Fehler: %1</translation>
    </message>
    <message>
        <location line="+158"/>
        <source>The report was not told which address book to read.</source>
        <translation>Dem Bericht wurde nicht gesagt, welches Adressbuch er lesen soll.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The report&apos;s page does not fit on one page, which a whole sheet needs: print fewer records per page.</source>
        <translation>Die Seite des Berichts passt nicht auf eine Seite, wie es ein ganzer Bogen verlangt: drucken Sie weniger Datensätze pro Seite.</translation>
    </message>
    <message>
        <location line="+89"/>
        <source>No side of a sheet was started.</source>
        <translation>Es wurde keine Bogenseite begonnen.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>A side of a sheet was shown outside a preview.</source>
        <translation>Eine Bogenseite wurde außerhalb einer Vorschau gezeigt.</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>No report was started.</source>
        <translation>Es wurde kein Bericht begonnen.</translation>
    </message>
    <message>
        <location line="+83"/>
        <source>There is no print job %1.</source>
        <translation>Es gibt keinen Druckauftrag %1.</translation>
    </message>
</context>
<context>
    <name>Progress</name>
    <message>
        <location filename="../src/data/Progress.cpp" line="+46"/>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1: %2 of %3 (%4%)</source>
        <translation>%1: %2 von %3 (%4 %)</translation>
    </message>
</context>
<context>
    <name>Records</name>
    <message>
        <location filename="../src/exchange/Records.cpp" line="+76"/>
        <source>cut to %1 characters</source>
        <translation>auf %1 Zeichen gekürzt</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>not a month</source>
        <translation>kein Monat</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>not a day of a month</source>
        <translation>kein Tag eines Monats</translation>
    </message>
    <message>
        <location line="+27"/>
        <location line="+155"/>
        <source>too long for the 14-character box</source>
        <translation>zu lang für das Feld mit 14 Zeichen</translation>
    </message>
    <message>
        <location line="-1"/>
        <location line="+17"/>
        <source>Phone numbers</source>
        <translation>Telefonnummern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>past the sixth</source>
        <translation>nach der sechsten</translation>
    </message>
    <message>
        <location line="+115"/>
        <source>a dependent of a person not in the file</source>
        <translation>ein Angehöriger einer Person, die nicht in der Datei steht</translation>
    </message>
</context>
<context>
    <name>Recordset</name>
    <message>
        <location filename="../src/data/Recordset.cpp" line="+42"/>
        <source>Item not found in this collection: %1.</source>
        <translation>Element in dieser Auflistung nicht gefunden: %1.</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>No address book is open.</source>
        <translation>Es ist kein Adressbuch geöffnet.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Only a query that selects rows of one table can be opened for updating.</source>
        <translation>Nur eine Abfrage, die Zeilen einer einzigen Tabelle auswählt, kann zum Ändern geöffnet werden.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>A record set can only be opened on a query.</source>
        <translation>Ein Recordset lässt sich nur über eine Abfrage öffnen.</translation>
    </message>
    <message>
        <location line="+123"/>
        <location line="+46"/>
        <source>The record set is not open.</source>
        <translation>Die Datensatzgruppe ist nicht geöffnet.</translation>
    </message>
    <message>
        <location line="-41"/>
        <source>Record is deleted.</source>
        <translation>Der Datensatz ist gelöscht.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>No current record.</source>
        <translation>Kein aktueller Datensatz.</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Cannot update. Database or object is read-only.</source>
        <translation>Aktualisieren nicht möglich. Datenbank oder Objekt ist schreibgeschützt.</translation>
    </message>
    <message>
        <location line="+30"/>
        <location line="+74"/>
        <source>Update or CancelUpdate without AddNew or Edit.</source>
        <translation>Update oder CancelUpdate ohne AddNew oder Edit.</translation>
    </message>
    <message>
        <location line="-62"/>
        <source>Field &apos;%1&apos; cannot be updated.</source>
        <translation>Das Feld „%1“ kann nicht geändert werden.</translation>
    </message>
    <message>
        <location line="+94"/>
        <source>The record was deleted by another program before it could be saved.</source>
        <translation>Der Datensatz wurde von einem anderen Programm gelöscht, bevor er gespeichert werden konnte.</translation>
    </message>
</context>
<context>
    <name>Recovery</name>
    <message>
        <location filename="../src/data/Recovery.cpp" line="+77"/>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>The unsaved edits cannot be kept in &apos;%1&apos;: it is not a file.</source>
        <translation>Die nicht gespeicherten Änderungen können nicht in „%1“ aufbewahrt werden: das ist keine Datei.</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>The unsaved edits kept in &apos;%1&apos; cannot be read: %2. The file was left as it is.</source>
        <translation>Die in „%1“ aufbewahrten nicht gespeicherten Änderungen können nicht gelesen werden: %2. Die Datei wurde so belassen.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>it is not a file</source>
        <translation>es ist keine Datei</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>it is larger than any such file can be</source>
        <translation>sie ist größer, als eine solche Datei sein kann</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>it is not a file of kept edits of this program</source>
        <translation>sie ist keine Datei mit aufbewahrten Änderungen dieses Programms</translation>
    </message>
</context>
<context>
    <name>ReportCatalogue</name>
    <message>
        <location filename="../src/print/ReportCatalogue.cpp" line="+69"/>
        <source>Day Planner Address Printout</source>
        <translation>Adressausdruck für Terminplaner</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Birthday Printout</source>
        <translation>Geburtstagsausdruck</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Planner Page Printout</source>
        <translation>Ausdruck der Planerseite</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Lined Page Printout</source>
        <translation>Ausdruck der linierten Seite</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Miscellaneous Information Printout</source>
        <translation>Ausdruck der sonstigen Informationen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Labels Printout</source>
        <translation>Etikettenausdruck</translation>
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
    <message>
        <location line="+2"/>
        <source>January</source>
        <translation>Januar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>February</source>
        <translation>Februar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>March</source>
        <translation>März</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>April</source>
        <translation>April</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>May</source>
        <translation>Mai</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>June</source>
        <translation>Juni</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>July</source>
        <translation>Juli</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>August</source>
        <translation>August</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>September</source>
        <translation>September</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>October</source>
        <translation>Oktober</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>November</source>
        <translation>November</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>December</source>
        <translation>Dezember</translation>
    </message>
</context>
<context>
    <name>Schema</name>
    <message>
        <location filename="../src/data/Schema.cpp" line="+99"/>
        <source>The program&apos;s schema of the address book is missing.</source>
        <translation>Das Schema des Adressbuchs fehlt dem Programm.</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>The address book &apos;%1&apos; was made by a newer version of the program and cannot be opened by this one.</source>
        <translation>Das Adressbuch „%1“ wurde von einer neueren Version des Programms angelegt und kann von dieser nicht geöffnet werden.</translation>
    </message>
</context>
<context>
    <name>SearchRules</name>
    <message>
        <location filename="../src/search/SearchRules.cpp" line="+52"/>
        <source>(Dependent)</source>
        <translation>(Angehörige/r)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 %2 is a dependent of %3 %4.</source>
        <translation>%1 %2 gehört zu den Angehörigen von %3 %4.</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <location filename="../src/app/SettingsStore.cpp" line="+31"/>
        <source>&apos;%1&apos; (a link to &apos;%2&apos;)</source>
        <translation>„%1“ (ein Link auf „%2“)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source> It was left as it is. The program goes on with its default settings; what you change is kept until the program ends, but not saved.</source>
        <translation> Sie wurde so gelassen, wie sie ist. Das Programm arbeitet mit seinen Standardeinstellungen weiter; was Sie ändern, gilt bis zum Ende des Programms, wird aber nicht gespeichert.</translation>
    </message>
    <message>
        <location line="+145"/>
        <location line="+25"/>
        <source>The settings file %1 cannot be read: %2.</source>
        <translation>Die Einstellungsdatei %1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <location line="-9"/>
        <source>The settings file %1 is not a file.</source>
        <translation>Die Einstellungsdatei %1 ist keine Datei.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The settings file %1 does not hold settings this program can read.</source>
        <translation>Die Einstellungsdatei %1 enthält keine Einstellungen, die dieses Programm lesen kann.</translation>
    </message>
    <message>
        <location line="+71"/>
        <source>The settings could not be prepared for the file &apos;%1&apos; in the temporary folder &apos;%2&apos;.</source>
        <translation>Die Einstellungen für die Datei „%1“ konnten im temporären Ordner „%2“ nicht vorbereitet werden.</translation>
    </message>
</context>
<context>
    <name>Sync</name>
    <message>
        <location filename="../src/sync/Sync.cpp" line="+62"/>
        <source>The sync was cancelled; what was done up to there is kept, and the next sync goes on from there.</source>
        <translation>Die Synchronisierung wurde abgebrochen; was bis dahin getan war, bleibt erhalten, und die nächste Synchronisierung macht dort weiter.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The book is synchronized with %1.</source>
        <translation>Das Buch ist mit %1 synchronisiert.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Uploaded: %1</source>
        <translation>Hochgeladen: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Downloaded: %1</source>
        <translation>Heruntergeladen: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Updated: %1</source>
        <translation>Aktualisiert: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Deleted: %1 (%2 here, %3 on the server)</source>
        <translation>Gelöscht: %1 (%2 hier, %3 auf dem Server)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Conflicts: %1</source>
        <translation>Konflikte: %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Changed here and on the server: %1. Both versions are kept: the server&apos;s in the record, this book&apos;s in a copy beside it, marked in its memo.</source>
        <translation>Hier und auf dem Server geändert: %1. Beide Fassungen bleiben erhalten: die des Servers im Datensatz, die dieses Buchs in einer Kopie daneben, in deren Memo markiert.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 record from the server has values longer than the book&apos;s entry limits: the book holds them shortened, the server keeps them whole.</source>
        <translation>%1 Datensatz vom Server hat Werte, die länger sind als die Einträge des Buchs erlauben: das Buch führt sie gekürzt, der Server behält sie vollständig.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 records from the server have values longer than the book&apos;s entry limits: the book holds them shortened, the server keeps them whole.</source>
        <translation>%1 Datensätze vom Server haben Werte, die länger sind als die Einträge des Buchs erlauben: das Buch führt sie gekürzt, der Server behält sie vollständig.</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>The book could not be written: %1</source>
        <translation>Das Buch konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <location line="+142"/>
        <source>The server&apos;s address book could not be read</source>
        <translation>Das Adressbuch des Servers konnte nicht gelesen werden</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>No address book was found on the server</source>
        <translation>Auf dem Server wurde kein Adressbuch gefunden</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Synchronizing with %1</source>
        <translation>Synchronisierung mit %1</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>The server&apos;s changes could not be read</source>
        <translation>Die Änderungen des Servers konnten nicht gelesen werden</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>The server&apos;s cards could not be listed</source>
        <translation>Die Karten des Servers konnten nicht aufgelistet werden</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>Reading the server&apos;s changes</source>
        <translation>Die Änderungen des Servers werden gelesen</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The server&apos;s cards could not be read</source>
        <translation>Die Karten des Servers konnten nicht gelesen werden</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>A card could not be read</source>
        <translation>Eine Karte konnte nicht gelesen werden</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>The card %1 is not one the book can hold (%2); it stays on the server.</source>
        <translation>Die Karte %1 kann das Buch nicht aufnehmen (%2); sie bleibt auf dem Server.</translation>
    </message>
    <message>
        <location line="+68"/>
        <source>No free ID is left for person &quot;%1&quot;: the card stays on the server until there is room.</source>
        <translation>Für die Person „%1“ ist keine ID mehr frei: die Karte bleibt auf dem Server, bis Platz ist.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>No free ID is left for business &quot;%1&quot;: the card stays on the server until there is room.</source>
        <translation>Für die Firma „%1“ ist keine ID mehr frei: die Karte bleibt auf dem Server, bis Platz ist.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No free ID is left for dependent &quot;%1&quot;: the card stays on the server until there is room.</source>
        <translation>Für den Angehörigen „%1“ ist keine ID mehr frei: die Karte bleibt auf dem Server, bis Platz ist.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&quot;%1&quot; was deleted here and changed on the server: it is back.</source>
        <translation>„%1“ wurde hier gelöscht und auf dem Server geändert: es ist wieder da.</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>[Sync conflict %1] Local copy: this record was changed here and on the server; the server&apos;s version is the other record of this name.</source>
        <translation>[Synchronisierungskonflikt %1] Lokale Kopie: Dieser Datensatz wurde hier und auf dem Server geändert; die Fassung des Servers ist der andere Datensatz dieses Namens.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>&quot;%1&quot; was changed here and on the server, and no free ID is left for a copy: it stays as it is here until there is room.</source>
        <translation>„%1“ wurde hier und auf dem Server geändert, und für eine Kopie ist keine ID mehr frei: es bleibt hier, wie es ist, bis Platz ist.</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>&quot;%1&quot; was deleted on the server and changed here: it goes back to the server.</source>
        <translation>„%1“ wurde auf dem Server gelöscht und hier geändert: es geht zurück auf den Server.</translation>
    </message>
    <message>
        <location line="+106"/>
        <source>A card could not be sent (%1)</source>
        <translation>Eine Karte konnte nicht gesendet werden (%1)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The book&apos;s changes could not be sent</source>
        <translation>Die Änderungen des Buchs konnten nicht gesendet werden</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>A deletion could not be sent</source>
        <translation>Eine Löschung konnte nicht gesendet werden</translation>
    </message>
    <message>
        <location line="+73"/>
        <source>Sending the book&apos;s changes</source>
        <translation>Die Änderungen des Buchs werden gesendet</translation>
    </message>
</context>
<context>
    <name>SyncCommand</name>
    <message>
        <location filename="../src/app/SyncCommand.cpp" line="+20"/>
        <source>  sync [OPTIONS] [BOOK]   synchronize BOOK both ways with its CardDAV address book;
                          the options set the book&apos;s sync settings first:
     --server URL              the server (https://, or http:// to this computer)
     --user NAME               the user name on the server
     --password-stdin          read the password from the first line of stdin and
                               keep it in the desktop&apos;s secret store (or an
                               owner-only file beside the settings)
     --trust-certificate SHA256  trust the server&apos;s certificate of this fingerprint
</source>
        <translation>  sync [OPTIONEN] [BUCH]  BUCH in beide Richtungen mit seinem CardDAV-Adressbuch
                          synchronisieren; die Optionen setzen zuerst die
                          Synchronisierungseinstellungen des Buchs:
     --server URL              der Server (https:// oder http:// zu diesem Computer)
     --user NAME               der Benutzername auf dem Server
     --password-stdin          das Kennwort aus der ersten Zeile der Standardeingabe
                               lesen und im Schlüsselbund des Desktops aufbewahren
                               (oder in einer nur für den Besitzer lesbaren Datei
                               neben den Einstellungen)
     --trust-certificate SHA256  dem Zertifikat des Servers mit diesem Fingerabdruck
                               vertrauen
</translation>
    </message>
    <message>
        <location line="+46"/>
        <location line="+5"/>
        <location line="+5"/>
        <source>%1 needs a value</source>
        <translation>%1 braucht einen Wert</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>unknown argument %1</source>
        <translation>unbekanntes Argument %1</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>%1: no address book (ZUK.mdb) here; create one with quorvane --new-book DIR</source>
        <translation>%1: hier ist kein Adressbuch (ZUK.mdb); legen Sie eines an mit quorvane --new-book VERZEICHNIS</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>no sync server is set for this book; set one with
  quorvane sync --server URL --user NAME --password-stdin BOOK</source>
        <translation>für dieses Buch ist kein Sync-Server eingestellt; stellen Sie einen ein mit
  quorvane sync --server URL --user NAME --password-stdin BUCH</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Error %1: %2</source>
        <translation>Fehler %1: %2</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>to trust this certificate, run
  quorvane sync --trust-certificate %1 BOOK</source>
        <translation>um diesem Zertifikat zu vertrauen, rufen Sie auf:
  quorvane sync --trust-certificate %1 BUCH</translation>
    </message>
</context>
<context>
    <name>SyncRecords</name>
    <message>
        <location filename="../src/sync/SyncRecords.cpp" line="+398"/>
        <source>Person %1 is not in the book.</source>
        <translation>Die Person %1 ist nicht im Buch.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Business %1 is not in the book.</source>
        <translation>Die Firma %1 ist nicht im Buch.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Dependent %1 is not in the book.</source>
        <translation>Der Angehörige %1 ist nicht im Buch.</translation>
    </message>
</context>
<context>
    <name>SyncSettings</name>
    <message>
        <location filename="../src/app/SyncSettings.cpp" line="+25"/>
        <source>The settings could not be written to %1.</source>
        <translation>Die Einstellungen konnten nicht in %1 geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>Template</name>
    <message>
        <location filename="../src/engine/Template.cpp" line="+42"/>
        <source>%1: &apos;%2&apos; must be a length in twips between 0 and %3.</source>
        <translation>%1: „%2“ muss eine Länge in Twips zwischen 0 und %3 sein.</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>%1: the font size must be between 4 and 72 points.</source>
        <translation>%1: die Schriftgröße muss zwischen 4 und 72 Punkt liegen.</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>%1: unknown item type &apos;%2&apos;.</source>
        <translation>%1: unbekannte Elementart „%2“.</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>%1: &apos;%2&apos; is not a colour.</source>
        <translation>%1: „%2“ ist keine Farbe.</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+7"/>
        <source>%1: &apos;%2&apos; is not a field name.</source>
        <translation>%1: „%2“ ist kein Feldname.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1: a field item names no field.</source>
        <translation>%1: ein Feldelement nennt kein Feld.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1: the lines need a step of at least 20 twips.</source>
        <translation>%1: die Linien brauchen einen Abstand von mindestens 20 Twips.</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>%1 item %2</source>
        <translation>%1 Element %2</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>it is not a report template (%1 at byte %2).</source>
        <translation>sie ist keine Berichtsvorlage (%1 bei Byte %2).</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>it is not a report template of this program.</source>
        <translation>sie ist keine Berichtsvorlage dieses Programms.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>its kind &apos;%1&apos; is none of %2.</source>
        <translation>ihre Art „%1“ ist keine von %2.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&apos;%1&apos; is not a table name.</source>
        <translation>„%1“ ist kein Tabellenname.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>&apos;%1&apos; is not a column name.</source>
        <translation>„%1“ ist kein Spaltenname.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>its content box must be at least half an inch each way.</source>
        <translation>ihr Inhaltsbereich muss in jeder Richtung mindestens einen halben Zoll messen.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>&apos;%1&apos; is not a field name.</source>
        <translation>„%1“ ist kein Feldname.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>its label grid needs columns, rows and a cell size.</source>
        <translation>ihr Etikettenraster braucht Spalten, Zeilen und eine Feldgröße.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>its content box does not lie on its planner page.</source>
        <translation>ihr Inhaltsbereich liegt nicht auf ihrer Planerseite.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>a binder hole does not lie on its planner page.</source>
        <translation>eine Lochung liegt nicht auf ihrer Planerseite.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>it reads the table %1 but has no detail band.</source>
        <translation>sie liest die Tabelle %1, hat aber keinen Detailbereich.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>its bands are taller than its content box.</source>
        <translation>ihre Bereiche sind höher als ihr Inhaltsbereich.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>The report template &apos;%1&apos; was not found in the folder &apos;%2&apos;.</source>
        <translation>Die Berichtsvorlage „%1“ wurde im Ordner „%2“ nicht gefunden.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The report template &apos;%1&apos; could not be read: %2</source>
        <translation>Die Berichtsvorlage „%1“ konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>The report template &apos;%1&apos; cannot be used: %2</source>
        <translation>Die Berichtsvorlage „%1“ kann nicht verwendet werden: %2</translation>
    </message>
</context>
<context>
    <name>TextRules</name>
    <message>
        <location filename="../src/data/TextRules.cpp" line="+553"/>
        <source>The text rules could not be set up: %1</source>
        <translation>Die Textregeln konnten nicht eingerichtet werden: %1</translation>
    </message>
</context>
<context>
    <name>VCard</name>
    <message>
        <location filename="../src/exchange/VCard.cpp" line="+512"/>
        <source>unit of ORG</source>
        <translation>Abteilung in ORG</translation>
    </message>
    <message>
        <location line="+115"/>
        <source>left out: the book keeps one address</source>
        <translation>ausgelassen: das Buch führt nur eine Adresse</translation>
    </message>
    <message>
        <location line="+158"/>
        <location line="+95"/>
        <location line="+117"/>
        <source>lines</source>
        <translation>Zeilen</translation>
    </message>
    <message>
        <location line="-211"/>
        <location line="+212"/>
        <source>left out: longer than 16 MB</source>
        <translation>ausgelassen: länger als 16 MB</translation>
    </message>
    <message>
        <location line="-211"/>
        <location line="+15"/>
        <location line="+42"/>
        <location line="+155"/>
        <location line="+24"/>
        <source>Line %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <location line="-220"/>
        <source>a card inside the card that begins on line %1, left out</source>
        <translation>eine Karte in der Karte, die in Zeile %1 beginnt, ausgelassen</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>Line %1 (%2)</source>
        <translation>Zeile %1 (%2)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>a group of contacts, not a contact; left out</source>
        <translation>eine Kontaktgruppe, kein Kontakt; ausgelassen</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>name prefix of N</source>
        <translation>Namenspräfix in N</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>name suffix of N</source>
        <translation>Namenssuffix in N</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>left out: not a vCard property (no name and colon)</source>
        <translation>ausgelassen: keine vCard-Eigenschaft (kein Name mit Doppelpunkt)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>left out: not a date this program reads</source>
        <translation>ausgelassen: kein Datum, das dieses Programm lesen kann</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>left out: the book keeps one e-mail address</source>
        <translation>ausgelassen: das Buch führt nur eine E-Mail-Adresse</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>left out: the book keeps one web address</source>
        <translation>ausgelassen: das Buch führt nur eine Webadresse</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>left out: no such field for a business</source>
        <translation>ausgelassen: kein solches Feld bei Firmen</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+11"/>
        <source>no name, card left out</source>
        <translation>kein Name, Karte ausgelassen</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>left out: no such field for a person</source>
        <translation>ausgelassen: kein solches Feld bei Personen</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>a card without END:VCARD, left out</source>
        <translation>eine Karte ohne END:VCARD, ausgelassen</translation>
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
        <translation>Die Zeilen von %1 können nicht geschrieben werden.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>A row of %1 has %2 values for %3 fields.</source>
        <translation>Eine Zeile von %1 hat %2 Werte für %3 Felder.</translation>
    </message>
    <message>
        <location line="+96"/>
        <source>The query is not open.</source>
        <translation>Die Abfrage ist nicht geöffnet.</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Item not found in this collection: %1.</source>
        <translation>Element in dieser Auflistung nicht gefunden: %1.</translation>
    </message>
    <message>
        <location line="+108"/>
        <source>No transaction is open.</source>
        <translation>Es ist keine Transaktion geöffnet.</translation>
    </message>
</context>
<context>
    <name>WorkTables</name>
    <message>
        <location filename="../src/reports/WorkTables.cpp" line="+43"/>
        <source>There are no address pages for &apos;%1&apos;.</source>
        <translation>Für „%1“ gibt es keine Adressseiten.</translation>
    </message>
</context>
<context>
    <name>WriteFailure</name>
    <message>
        <location filename="../src/data/WriteFailure.cpp" line="+37"/>
        <source>The disk is full: &apos;%1&apos; could not be written. Free some space, then try again.</source>
        <translation>Der Datenträger ist voll: „%1“ konnte nicht geschrieben werden. Schaffen Sie Platz und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The disk is full (your disk quota is used up): &apos;%1&apos; could not be written. Free some space, then try again.</source>
        <translation>Der Datenträger ist voll (Ihr Kontingent ist aufgebraucht): „%1“ konnte nicht geschrieben werden. Schaffen Sie Platz und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&apos;%1&apos; could not be written: it would grow beyond the largest file this session may write (the file-size limit, ulimit -f).</source>
        <translation>„%1“ konnte nicht geschrieben werden: die Datei würde größer als die größte Datei, die diese Sitzung schreiben darf (die Dateigrößengrenze, ulimit -f).</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&apos;%1&apos; could not be written: permission denied.</source>
        <translation>„%1“ konnte nicht geschrieben werden: Zugriff verweigert.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&apos;%1&apos; could not be written: the disk is read-only.</source>
        <translation>„%1“ konnte nicht geschrieben werden: der Datenträger ist schreibgeschützt.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>A disk error stopped &apos;%1&apos; from being written.</source>
        <translation>Ein Datenträgerfehler hat das Schreiben von „%1“ verhindert.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&apos;%1&apos; could not be written: its folder does not exist.</source>
        <translation>„%1“ konnte nicht geschrieben werden: der Ordner existiert nicht.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&apos;%1&apos; is a folder, not a file; nothing was written.</source>
        <translation>„%1“ ist ein Ordner, keine Datei; es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&apos;%1&apos; could not be written: the name is too long.</source>
        <translation>„%1“ konnte nicht geschrieben werden: der Name ist zu lang.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&apos;%1&apos; could not be written: %2.</source>
        <translation>„%1“ konnte nicht geschrieben werden: %2.</translation>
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
    <name>frmBMemo</name>
    <message>
        <location filename="../src/details/frmMemo.cpp" line="+292"/>
        <source>Additional Information</source>
        <translation>Zusätzliche Angaben</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&amp;Miscellaneous Information</source>
        <translation>&amp;Sonstige Informationen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
</context>
<context>
    <name>frmBusinessLookup</name>
    <message>
        <location filename="../src/search/frmBusinessLookup.cpp" line="+29"/>
        <source>Business Search Results</source>
        <translation>Suchergebnisse Firmen</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>&apos;%1&apos; is not a field the business search looks at.</source>
        <translation>„%1“ ist kein Feld, das die Firmensuche durchsucht.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>&apos;%1&apos; is not a record ID.</source>
        <translation>„%1“ ist keine Datensatz-ID.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Type mismatch</source>
        <translation>Typen unverträglich</translation>
    </message>
</context>
<context>
    <name>frmDependent</name>
    <message>
        <location filename="../src/details/frmDependent.cpp" line="+47"/>
        <source>Dependents</source>
        <translation>Angehörige</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>List &amp;of Dependents</source>
        <translation>Liste der &amp;Angehörigen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>&amp;First:</source>
        <translation>&amp;Vorname:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Middle:</source>
        <translation>&amp;Zweiter Vorname:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Last:</source>
        <translation>&amp;Nachname:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>S&amp;pouse</source>
        <translation>&amp;Ehepartner</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Other Information</source>
        <translation>Weitere Angaben</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>M&amp;iscellaneous Information:</source>
        <translation>Sonstige &amp;Informationen:</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Dependents of %1 %2</source>
        <translation>Angehörige von %1 %2</translation>
    </message>
    <message>
        <location line="+132"/>
        <location line="+60"/>
        <source>The dependent with ID %1 is no longer in the address book.</source>
        <translation>Der Angehörige mit der ID %1 ist nicht mehr im Adressbuch.</translation>
    </message>
    <message>
        <location line="-57"/>
        <location line="+60"/>
        <source>No current record</source>
        <translation>Kein aktueller Datensatz</translation>
    </message>
    <message>
        <location line="-36"/>
        <source>Do you want to save your changes?</source>
        <translation>Möchten Sie Ihre Änderungen speichern?</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Information has changed</source>
        <translation>Angaben wurden geändert</translation>
    </message>
    <message>
        <location line="+102"/>
        <source>&apos;%1&apos; is not a person ID.</source>
        <translation>„%1“ ist keine Personen-ID.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Type mismatch</source>
        <translation>Typen unverträglich</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Are you sure you want to delete this dependent?</source>
        <translation>Möchten Sie diesen Angehörigen wirklich löschen?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Confirm Deletion</source>
        <translation>Löschen bestätigen</translation>
    </message>
</context>
<context>
    <name>frmLabels</name>
    <message>
        <location filename="../src/reports/frmLabels.cpp" line="+38"/>
        <source>Label Selection Screen</source>
        <translation>Etikettenauswahl</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Select All</source>
        <translation>&amp;Alle auswählen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Clear All</source>
        <translation>Auswahl au&amp;fheben</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Beginning Cell</source>
        <translation>&amp;Startfeld</translation>
    </message>
    <message>
        <location line="+70"/>
        <source>The beginning cell could not be saved. %1</source>
        <translation>Das Startfeld konnte nicht gespeichert werden. %1</translation>
    </message>
    <message>
        <location line="+70"/>
        <source>&apos;%1&apos; is no longer in the address book; it gets no label.</source>
        <translation>„%1“ ist nicht mehr im Adressbuch und erhält kein Etikett.</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <location filename="../src/main/frmMain.cpp" line="+137"/>
        <source>&amp;Database</source>
        <translation>&amp;Datenbank</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Personal</source>
        <translation>&amp;Personen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Business</source>
        <translation>&amp;Firmen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>P&amp;rint</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Import...</source>
        <translation>&amp;Importieren...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Expor&amp;t...</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>S&amp;ynchronize...</source>
        <translation>S&amp;ynchronisieren...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sy&amp;nc Settings...</source>
        <translation>Sy&amp;nc-Einstellungen...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Change Application Name</source>
        <translation>Anwendungsname ä&amp;ndern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C&amp;reate New ZUK Application</source>
        <translation>Neue ZUK-Anwendung &amp;erstellen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Implement American Formatting</source>
        <translation>&amp;Amerikanische Formatierung verwenden</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Na&amp;vigate</source>
        <translation>Na&amp;vigieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Move &amp;First</source>
        <translation>&amp;Erster Datensatz</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move &amp;Previous</source>
        <translation>&amp;Vorheriger Datensatz</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move &amp;Next</source>
        <translation>&amp;Nächster Datensatz</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move &amp;Last</source>
        <translation>&amp;Letzter Datensatz</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Search for Help on...</source>
        <translation>Hilfe &amp;durchsuchen...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Help with Main Screen</source>
        <translation>&amp;Hilfe zum Hauptfenster</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>&amp;Personal Records</source>
        <translation>&amp;Personen</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+29"/>
        <location filename="../src/main/frmMainCommands.cpp" line="+59"/>
        <location filename="../src/main/frmMainStartup.cpp" line="+98"/>
        <source>Personal Records</source>
        <translation>Personen</translation>
    </message>
    <message>
        <location line="-28"/>
        <source>&amp;Business Records</source>
        <translation>&amp;Firmen</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../src/main/frmMainCommands.cpp" line="+0"/>
        <source>Business Records</source>
        <translation>Firmen</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>Personal Information</source>
        <translation>Angaben zur Person</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>&amp;First Name:</source>
        <translation>V&amp;orname:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Middle Name:</source>
        <translation>&amp;Zweiter Vorname:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Last Name:</source>
        <translation>&amp;Nachname:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dependen&amp;ts...</source>
        <translation>Angehörig&amp;e...</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+29"/>
        <source>&amp;Other Info...</source>
        <translation>&amp;Weitere Angaben...</translation>
    </message>
    <message>
        <location line="-16"/>
        <source>Bu&amp;siness Information</source>
        <translation>Firmen&amp;informationen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>&amp;Contact:</source>
        <translation>&amp;Kontakt:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Accoun&amp;t #:</source>
        <translation>K&amp;undennummer:</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Mailing Address</source>
        <translation>Postanschrift</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>&amp;Address 1:</source>
        <translation>&amp;Adresse 1:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Add&amp;ress 2:</source>
        <translation>Ad&amp;resse 2:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>C&amp;ity/Region:</source>
        <translation>Or&amp;t/Region:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Zip/Country:</source>
        <translation>P&amp;LZ/Land:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Incl&amp;ude in Address Report</source>
        <translation>In Adressbericht aufneh&amp;men</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Phone Numbers</source>
        <translation>Telefonnummern</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Phone &amp;%1:</source>
        <translation>Telefon &amp;%1:</translation>
    </message>
    <message>
        <location filename="../src/main/frmMainCommands.cpp" line="+15"/>
        <location filename="../src/main/frmMainRecord.cpp" line="+228"/>
        <source>Do you want to save your changes?</source>
        <translation>Möchten Sie Ihre Änderungen speichern?</translation>
    </message>
    <message>
        <location line="+0"/>
        <location filename="../src/main/frmMainRecord.cpp" line="+0"/>
        <source>Information has changed</source>
        <translation>Angaben wurden geändert</translation>
    </message>
    <message>
        <location filename="../src/main/frmMainExchange.cpp" line="+17"/>
        <source>Address books (*.vcf *.vcard *.csv);;vCard files (*.vcf *.vcard);;CSV files (*.csv)</source>
        <translation>Adressbücher (*.vcf *.vcard *.csv);;vCard-Dateien (*.vcf *.vcard);;CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Import Address Book</source>
        <translation>Adressbuch importieren</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Export Address Book</source>
        <translation>Adressbuch exportieren</translation>
    </message>
    <message>
        <location filename="../src/main/frmMainInput.cpp" line="+147"/>
        <source>Add Person</source>
        <translation>Person hinzufügen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Add Business</source>
        <translation>Firma hinzufügen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete Person</source>
        <translation>Person löschen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Delete Business</source>
        <translation>Firma löschen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The settings file &apos;%1&apos; could not be written; American formatting is on until the program ends. %2</source>
        <translation>Die Einstellungsdatei „%1“ konnte nicht geschrieben werden; die amerikanische Formatierung bleibt bis zum Programmende eingeschaltet. %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The settings file &apos;%1&apos; could not be written; American formatting is off until the program ends. %2</source>
        <translation>Die Einstellungsdatei „%1“ konnte nicht geschrieben werden; die amerikanische Formatierung bleibt bis zum Programmende ausgeschaltet. %2</translation>
    </message>
    <message>
        <location filename="../src/main/frmMainRecord.cpp" line="-205"/>
        <source>The personal record with ID %1 is no longer in the address book; another program may have deleted it.</source>
        <translation>Der Personendatensatz mit der ID %1 ist nicht mehr im Adressbuch; vielleicht hat ein anderes Programm ihn gelöscht.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The business record with ID %1 is no longer in the address book; another program may have deleted it.</source>
        <translation>Der Firmendatensatz mit der ID %1 ist nicht mehr im Adressbuch; vielleicht hat ein anderes Programm ihn gelöscht.</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+226"/>
        <source>No current record</source>
        <translation>Kein aktueller Datensatz</translation>
    </message>
    <message>
        <location line="-179"/>
        <source>&apos;%1&apos; is not a record ID.</source>
        <translation>„%1“ ist keine Datensatz-ID.</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../src/main/frmMainStartup.cpp" line="-25"/>
        <source>Type mismatch</source>
        <translation>Typen unverträglich</translation>
    </message>
    <message>
        <location line="+177"/>
        <source>No record is shown.</source>
        <translation>Es wird kein Datensatz angezeigt.</translation>
    </message>
    <message>
        <location line="+82"/>
        <source>The address book is full: it holds at most %1 personal records. Delete a record to make room for a new one.</source>
        <translation>Das Adressbuch ist voll: es fasst höchstens %1 Personendatensätze. Löschen Sie einen Datensatz, um Platz für einen neuen zu schaffen.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The address book is full: it holds at most %1 business records. Delete a record to make room for a new one.</source>
        <translation>Das Adressbuch ist voll: es fasst höchstens %1 Firmendatensätze. Löschen Sie einen Datensatz, um Platz für einen neuen zu schaffen.</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>Are you sure you want to delete this Person (and all dependents, if applicable)?</source>
        <translation>Möchten Sie diese Person (und gegebenenfalls alle Angehörigen) wirklich löschen?</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+3"/>
        <source>Deletion Confirmation</source>
        <translation>Löschen bestätigen</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Are you sure you want to delete this Business?</source>
        <translation>Möchten Sie diese Firma wirklich löschen?</translation>
    </message>
    <message>
        <location filename="../src/main/frmMainStartup.cpp" line="-21"/>
        <source>Enter a name for your ZUK Application:</source>
        <translation>Geben Sie einen Namen für Ihre ZUK-Anwendung ein:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Your Application Name</source>
        <translation>Name Ihrer Anwendung</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>The setting AmericanFormat holds &apos;%1&apos;, which is neither True nor False.</source>
        <translation>Die Einstellung AmericanFormat enthält „%1“, das ist weder True noch False.</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>The settings file &apos;%1&apos; could not be written; the name will be asked for again next time. %2</source>
        <translation>Die Einstellungsdatei „%1“ konnte nicht geschrieben werden; der Name wird beim nächsten Start erneut erfragt. %2</translation>
    </message>
    <message>
        <location line="+72"/>
        <source>The settings file &apos;%1&apos; could not be written; the name was not changed. %2</source>
        <translation>Die Einstellungsdatei „%1“ konnte nicht geschrieben werden; der Name wurde nicht geändert. %2</translation>
    </message>
    <message>
        <location line="-7"/>
        <source>Enter the New Name for your ZUK Application:</source>
        <translation>Geben Sie den neuen Namen für Ihre ZUK-Anwendung ein:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>New Application Name</source>
        <translation>Neuer Anwendungsname</translation>
    </message>
    <message>
        <location filename="../src/main/frmMainRecovery.cpp" line="+93"/>
        <source>Restore the unsaved changes to %1 from %2?</source>
        <translation>Die nicht gespeicherten Änderungen an %1 vom %2 wiederherstellen?</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+17"/>
        <source>Unsaved changes</source>
        <translation>Nicht gespeicherte Änderungen</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>These records are no longer in the book, so their unsaved changes were not restored: %1.</source>
        <translation>Diese Datensätze sind nicht mehr im Buch, daher wurden ihre nicht gespeicherten Änderungen nicht wiederhergestellt: %1.</translation>
    </message>
    <message>
        <location filename="../src/main/frmMainSync.cpp" line="+48"/>
        <location line="+23"/>
        <source>Synchronize</source>
        <translation>Synchronisieren</translation>
    </message>
</context>
<context>
    <name>frmMemoScreen</name>
    <message>
        <location filename="../src/details/frmMemo.cpp" line="-258"/>
        <source>Other Information Screen</source>
        <translation>Weitere Angaben</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>&amp;Email:</source>
        <translation>&amp;E-Mail:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Internet:</source>
        <translation>&amp;Internet:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Planner Notes:</source>
        <translation>&amp;Planernotizen:</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>&apos;%1&apos; is not a record ID.</source>
        <translation>„%1“ ist keine Datensatz-ID.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Type mismatch</source>
        <translation>Typen unverträglich</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The record with ID %1 is no longer in the address book; another program may have deleted it.</source>
        <translation>Der Datensatz mit der ID %1 ist nicht mehr im Adressbuch; vielleicht hat ein anderes Programm ihn gelöscht.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>No current record</source>
        <translation>Kein aktueller Datensatz</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>Do you want to save your changes?</source>
        <translation>Möchten Sie Ihre Änderungen speichern?</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Information has changed</source>
        <translation>Angaben wurden geändert</translation>
    </message>
</context>
<context>
    <name>frmPMemo</name>
    <message>
        <location line="+32"/>
        <source>Additional Information</source>
        <translation>Zusätzliche Angaben</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>C&amp;ompany:</source>
        <translation>&amp;Firma:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>&amp;Miscellaneous Information</source>
        <translation>&amp;Sonstige Informationen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
</context>
<context>
    <name>frmPersonLookup</name>
    <message>
        <location filename="../src/search/frmPersonLookup.cpp" line="+29"/>
        <source>Personal Search Results</source>
        <translation>Suchergebnisse Personen</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>&apos;%1&apos; is not a record ID.</source>
        <translation>„%1“ ist keine Datensatz-ID.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Type mismatch</source>
        <translation>Typen unverträglich</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Dependent information was found</source>
        <translation>Angaben zu Angehörigen gefunden</translation>
    </message>
</context>
<context>
    <name>frmPersonSearch</name>
    <message>
        <location filename="../src/search/frmPersonSearch.cpp" line="+125"/>
        <source>Dependent information was found</source>
        <translation>Angaben zu Angehörigen gefunden</translation>
    </message>
</context>
<context>
    <name>frmPrint</name>
    <message>
        <location filename="../src/app/CommandLine.cpp" line="-285"/>
        <location filename="../src/print/frmPrintReports.cpp" line="+138"/>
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
        <location filename="../src/print/frmPrintBatch.cpp" line="+23"/>
        <source>The other pages were not printed; Print All Pages prints the whole report again.</source>
        <translation>Die übrigen Seiten wurden nicht gedruckt; „Alle Seiten drucken“ druckt den ganzen Bericht erneut.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1, page %2</source>
        <translation>%1, Seite %2</translation>
    </message>
    <message>
        <location line="+97"/>
        <location line="+109"/>
        <location filename="../src/print/frmPrintCommands.cpp" line="+25"/>
        <source>Printing %1</source>
        <translation>%1 wird gedruckt</translation>
    </message>
    <message>
        <location line="-109"/>
        <location line="+109"/>
        <location filename="../src/print/frmPrintCommands.cpp" line="+0"/>
        <source>Previewing %1</source>
        <translation>Vorschau: %1</translation>
    </message>
    <message>
        <location line="-96"/>
        <source>Refeed the %1 pages that were just printed so that the next set will be printed on the back side of the page.<byte value="xd"/>
Press OK to continue.</source>
        <translation>Legen Sie die %1 eben gedruckten Blätter erneut ein, damit der nächste Satz auf ihre Rückseite gedruckt wird.<byte value="xd"/>
Klicken Sie auf OK, um fortzufahren.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Refeed the %1 pages that were just printed so that the next set will be printed on the left side of the page.<byte value="xd"/>
Press OK to continue.</source>
        <translation>Legen Sie die %1 eben gedruckten Blätter erneut ein, damit der nächste Satz auf die linke Seite des Blatts gedruckt wird.<byte value="xd"/>
Klicken Sie auf OK, um fortzufahren.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Refeed the %1 pages that were just printed so that the next set will be printed on the right side of the page.<byte value="xd"/>
Press OK to continue.</source>
        <translation>Legen Sie die %1 eben gedruckten Blätter erneut ein, damit der nächste Satz auf die rechte Seite des Blatts gedruckt wird.<byte value="xd"/>
Klicken Sie auf OK, um fortzufahren.</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+119"/>
        <source>Refeed Pages</source>
        <translation>Seiten erneut einlegen</translation>
    </message>
    <message>
        <location line="-37"/>
        <source>both sides</source>
        <translation>beide Seiten</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>fronts</source>
        <translation>Vorderseiten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>backs</source>
        <translation>Rückseiten</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Refeed the %1 sheets that were just printed so that their backs will be printed.<byte value="xd"/>
Press OK to continue.</source>
        <translation>Legen Sie die %1 eben gedruckten Bogen erneut ein, damit ihre Rückseiten gedruckt werden.<byte value="xd"/>
Klicken Sie auf OK, um fortzufahren.</translation>
    </message>
    <message>
        <location filename="../src/print/frmPrintCommands.cpp" line="+18"/>
        <source>Printing All the pages of this report may take several minutes.  Are you sure you want to continue?</source>
        <translation>Das Drucken aller Seiten dieses Berichts kann mehrere Minuten dauern.  Möchten Sie wirklich fortfahren?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Previewing All the pages of this report within numerous different windows may take several minutes.  Are you sure you want to continue?</source>
        <translation>Die Vorschau aller Seiten dieses Berichts in zahlreichen einzelnen Fenstern kann mehrere Minuten dauern.  Möchten Sie wirklich fortfahren?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Confirm Printing of All Pages</source>
        <translation>Drucken aller Seiten bestätigen</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>All pages have been printed for this report.</source>
        <translation>Alle Seiten dieses Berichts wurden gedruckt.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Printing has finished</source>
        <translation>Drucken beendet</translation>
    </message>
    <message>
        <location filename="../src/print/frmPrintLabels.cpp" line="-3"/>
        <source>Do you want to select specific People (or Businesses) to print labels for?<byte value="xd"/>
If you choose &apos;No&apos; here, ALL of the %1 records will be printed.</source>
        <translation>Möchten Sie bestimmte Personen (oder Firmen) auswählen, für die Etiketten gedruckt werden?<byte value="xd"/>
Wenn Sie hier „Nein“ wählen, werden ALLE %1 Datensätze gedruckt.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>No matching %1 Records were found.</source>
        <translation>Es wurden keine passenden Datensätze (%1) gefunden.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No matching records were found</source>
        <translation>Keine passenden Datensätze gefunden</translation>
    </message>
    <message>
        <location filename="../src/print/frmPrintMargins.cpp" line="+42"/>
        <source>The margin &quot;%1&quot; holds &quot;%2&quot;, which is not a number.</source>
        <translation>Der Rand „%1“ enthält „%2“, das ist keine Zahl.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The margin &quot;%1&quot; holds %2, which is too large.</source>
        <translation>Der Rand „%1“ enthält %2, das ist zu groß.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>The default margin &quot;%1&quot; holds &quot;%2&quot;, which is not a whole number.</source>
        <translation>Der Standardrand „%1“ enthält „%2“, das ist keine ganze Zahl.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>The default margin &quot;%1&quot; could not be saved in the settings file &apos;%2&apos;. %3</source>
        <translation>Der Standardrand „%1“ konnte nicht in der Einstellungsdatei „%2“ gespeichert werden. %3</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>The margin %1 is too large.</source>
        <translation>Der Rand %1 ist zu groß.</translation>
    </message>
    <message>
        <location filename="../src/print/frmPrintCorrection.cpp" line="+29"/>
        <source>Printer correction</source>
        <translation>Druckerkorrektur</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Every page printed for this printer moves by this much</source>
        <translation>Jede Seite, die auf diesem Drucker gedruckt wird, wird um so viel verschoben</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move r&amp;ight:</source>
        <translation>Nach rech&amp;ts:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Move do&amp;wn:</source>
        <translation>Nach &amp;unten:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Below 0 moves the print left or up</source>
        <translation>Werte unter 0 verschieben den Druck nach links oder oben</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>inches</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Print Calibration Pa&amp;ge</source>
        <translation>&amp;Kalibrierseite drucken</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Crosses an inch in from the paper&apos;s edges: measure where they land and enter how far the print must move</source>
        <translation>Kreuze einen Zoll innerhalb der Papierkanten: messen Sie, wo sie liegen, und geben Sie ein, wie weit der Druck verschoben werden muss</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>For the system&apos;s default printer</source>
        <translation>Für den Standarddrucker des Systems</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>For the printer %1</source>
        <translation>Für den Drucker %1</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Calibration Page</source>
        <translation>Kalibrierseite</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Printing the calibration page</source>
        <translation>Die Kalibrierseite wird gedruckt</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The calibration page did not print.%1%1Error: %2</source>
        <translation>Die Kalibrierseite wurde nicht gedruckt.%1%1Fehler: %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../src/print/frmPrintReports.cpp" line="+236"/>
        <source>Report did not print</source>
        <translation>Bericht wurde nicht gedruckt</translation>
    </message>
    <message>
        <location filename="../src/print/frmPrint.cpp" line="+70"/>
        <source>Printing Options</source>
        <translation>Druckoptionen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Pers&amp;onal Records</source>
        <translation>&amp;Personen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>B&amp;usiness Records</source>
        <translation>&amp;Firmen</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>&amp;Report Type</source>
        <translation>&amp;Berichtsart</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Day Planner Si&amp;ze</source>
        <translation>Planer&amp;größe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Page &amp;Settings</source>
        <translation>&amp;Seiteneinstellungen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Pre&amp;view</source>
        <translation>&amp;Vorschau</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Printer S&amp;etup...</source>
        <translation>Drucker ein&amp;richten...</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Report Type</source>
        <translation>Berichtsart</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Addresses</source>
        <translation>&amp;Adressen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Birthda&amp;ys</source>
        <translation>Geb&amp;urtstage</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Planner Pa&amp;ges</source>
        <translation>Pla&amp;nerseiten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Lined Pages</source>
        <translation>&amp;Linierte Seiten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Misc Informatio&amp;n</source>
        <translation>S&amp;onstige Informationen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>La&amp;bels</source>
        <translation>&amp;Etiketten</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Cal&amp;endar</source>
        <translation>&amp;Kalender</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Report Filter</source>
        <translation>Berichtsfilter</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Print All Pages</source>
        <translation>Alle Seiten drucken</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Use Both Addr Fields</source>
        <translation>Beide Adressfelder verwenden</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Side of page to print on</source>
        <translation>Zu bedruckende Seite</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Le&amp;ft side</source>
        <translation>L&amp;inke Seite</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>R&amp;ight side</source>
        <translation>Rech&amp;te Seite</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Day Planner Size</source>
        <translation>Planergröße</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;1:  Large</source>
        <translation>&amp;1:  Large</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>&amp;2:  Classic</source>
        <translation>&amp;2:  Classic</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;3:  Compact</source>
        <translation>&amp;3:  Compact</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>&amp;4:  Mini</source>
        <translation>&amp;4:  Mini</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Number of Address Records per page:</source>
        <translation>Adressdatensätze pro Seite:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Number of Birthday Records per page:</source>
        <translation>Geburtstagsdatensätze pro Seite:</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Crop &amp;marks at the planner page&apos;s corners</source>
        <translation>Schnitt&amp;marken an den Ecken der Planerseite</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Short marks outside the corners of each planner page, to cut the page to size</source>
        <translation>Kurze Marken außerhalb der Ecken jeder Planerseite, um die Seite auf Maß zu schneiden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Whole sheets: all pages of a side at once</source>
        <translation>Gan&amp;ze Bogen: alle Seiten einer Bogenseite auf einmal</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Print All Pages prints the fronts of the sheets, then their backs (both in one job where the printer prints both sides), instead of one pass through the printer for each place on the sheet</source>
        <translation>„Alle Seiten drucken“ druckt erst die Vorderseiten der Bogen, dann ihre Rückseiten (beides in einem Auftrag, wo der Drucker beidseitig druckt), statt eines Durchgangs durch den Drucker für jeden Platz auf dem Bogen</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Margins</source>
        <translation>Ränder</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Lef&amp;t side of page</source>
        <translation>&amp;Linke Blattseite</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Right si&amp;de of page</source>
        <translation>R&amp;echte Blattseite</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Left:</source>
        <translation>Links:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Top:</source>
        <translation>Oben:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Right:</source>
        <translation>Rechts:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bottom:</source>
        <translation>Unten:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Use Default Settings</source>
        <translation>Standardwerte verwenden</translation>
    </message>
    <message>
        <location line="+18"/>
        <location filename="../src/print/frmPrintReports.cpp" line="+27"/>
        <source>Labels</source>
        <translation>Etiketten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Display in Inches</source>
        <translation>In Zoll anzeigen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>(One inch = 1440)</source>
        <translation>(Ein Zoll = 1440)</translation>
    </message>
    <message>
        <location line="+124"/>
        <source>The print setting &quot;%1&quot; holds &quot;%2&quot;, which is not a number.</source>
        <translation>Die Druckeinstellung „%1“ enthält „%2“, das ist keine Zahl.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The print setting &quot;%1&quot; holds %2, which is not one of its choices (0 to %3).</source>
        <translation>Die Druckeinstellung „%1“ enthält %2, das ist keine ihrer Möglichkeiten (0 bis %3).</translation>
    </message>
    <message>
        <location line="+94"/>
        <source>The print setting &quot;%1&quot; could not be saved in the settings file &apos;%2&apos;. %3</source>
        <translation>Die Druckeinstellung „%1“ konnte nicht in der Einstellungsdatei „%2“ gespeichert werden. %3</translation>
    </message>
    <message>
        <location filename="../src/print/frmPrintReports.cpp" line="-265"/>
        <source>Do you want trim lines to be printed on this report?  (It is recommended that you print the trim lines when printing on the front of the page).</source>
        <translation>Sollen auf diesem Bericht Schnittlinien gedruckt werden?  (Es wird empfohlen, die Schnittlinien zu drucken, wenn Sie auf die Vorderseite des Blatts drucken.)</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>The report engine gave no reason for job %1.</source>
        <translation>Die Berichtsausgabe nannte keinen Grund für Auftrag %1.</translation>
    </message>
    <message>
        <location line="+98"/>
        <source>A margin is too large for the report; it runs without the margins.</source>
        <translation>Ein Rand ist für den Bericht zu groß; er wird ohne die Ränder gedruckt.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Overflow</source>
        <translation>Überlauf</translation>
    </message>
    <message>
        <location line="+93"/>
        <source>Printing was stopped after %1 of the %2 pages. The pages printed are whole.</source>
        <translation>Das Drucken wurde nach %1 der %2 Seiten angehalten. Die ausgegebenen Seiten sind vollständig.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The preview was stopped after %1 of the %2 pages. The pages printed are whole.</source>
        <translation>Die Vorschau wurde nach %1 der %2 Seiten angehalten. Die ausgegebenen Seiten sind vollständig.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Printing was stopped after 1 page. The pages printed are whole.</source>
        <translation>Das Drucken wurde nach 1 Seite angehalten. Die ausgegebenen Seiten sind vollständig.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The preview was stopped after 1 page. The pages printed are whole.</source>
        <translation>Die Vorschau wurde nach 1 Seite angehalten. Die ausgegebenen Seiten sind vollständig.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Printing was stopped after %1 pages. The pages printed are whole.</source>
        <translation>Das Drucken wurde nach %1 Seiten angehalten. Die ausgegebenen Seiten sind vollständig.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The preview was stopped after %1 pages. The pages printed are whole.</source>
        <translation>Die Vorschau wurde nach %1 Seiten angehalten. Die ausgegebenen Seiten sind vollständig.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 %2</source>
        <comment>a message, then a sentence that follows it</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Printing stopped</source>
        <translation>Drucken angehalten</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The report did not print.<byte value="xd"/>
<byte value="xd"/>
Error: %1</source>
        <translation>Der Bericht wurde nicht gedruckt.<byte value="xd"/>
<byte value="xd"/>
Fehler: %1</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Large</source>
        <translation>Large</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Classic</source>
        <translation>Classic</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Compact</source>
        <translation>Compact</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Mini</source>
        <translation>Mini</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Business Addresses</source>
        <translation>Firmenadressen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Addresses</source>
        <translation>Adressen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Birthdays</source>
        <translation>Geburtstage</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Planner Pages</source>
        <translation>Planerseiten</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Lined Pages</source>
        <translation>Linierte Seiten</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Misc Information</source>
        <translation>Sonstige Informationen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Business Labels</source>
        <translation>Firmenetiketten</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>A %1 page holds %2 addresses with both address lines: %2 are printed to a page.</source>
        <translation>Eine %1-Seite fasst %2 Adressen mit beiden Adresszeilen: %2 werden auf eine Seite gedruckt.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>A %1 page holds %2 addresses: %2 are printed to a page.</source>
        <translation>Eine %1-Seite fasst %2 Adressen: %2 werden auf eine Seite gedruckt.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>A %1 page holds %2 birthdays: %2 are printed to a page.</source>
        <translation>Eine %1-Seite fasst %2 Geburtstage: %2 werden auf eine Seite gedruckt.</translation>
    </message>
    <message>
        <location line="+13"/>
        <location line="+18"/>
        <source>%1 %2</source>
        <comment>a report and its group</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <location line="-15"/>
        <source>%1 %2 to %3</source>
        <comment>a report, its first group and its last</comment>
        <translation>%1 %2 bis %3</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>%1, pass %2 of %3</source>
        <comment>a report with its groups, the pass, the passes</comment>
        <translation>%1, Durchgang %2 von %3</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1, %2</source>
        <comment>a report with its groups, the sides of the sheets</comment>
        <translation>%1, %2</translation>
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
    <name>frmSyncSettings</name>
    <message>
        <location filename="../src/main/frmSyncSettings.cpp" line="+33"/>
        <source>Sync Settings</source>
        <translation>Sync-Einstellungen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The book is synchronized with an address book on a CardDAV server. Give the server&apos;s address (or that of the address book itself), and your user name and password there.</source>
        <translation>Das Buch wird mit einem Adressbuch auf einem CardDAV-Server synchronisiert. Geben Sie die Adresse des Servers (oder die des Adressbuchs selbst) und dort Ihren Benutzernamen und Ihr Passwort an.</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>&amp;Forget</source>
        <translation>&amp;Vergessen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>&amp;Server:</source>
        <translation>&amp;Server:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;User name:</source>
        <translation>&amp;Benutzername:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Password:</source>
        <translation>&amp;Passwort:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Certificate:</source>
        <translation>Zertifikat:</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&amp;Test Connection</source>
        <translation>Verbindung &amp;testen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>the system&apos;s certificates</source>
        <translation>die Zertifikate des Systems</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>also trusted: SHA-256 %1</source>
        <translation>außerdem vertraut: SHA-256 %1</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>(saved; type to change it)</source>
        <translation>(gespeichert; zum Ändern eintippen)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The password is kept in the desktop&apos;s secret store.</source>
        <translation>Das Passwort wird im Schlüsselbund der Arbeitsumgebung aufbewahrt.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No secret store runs: the password is kept in a file beside the settings that only you can read.</source>
        <translation>Es läuft kein Schlüsselbund: das Passwort wird in einer Datei neben den Einstellungen aufbewahrt, die nur Sie lesen können.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>This computer does not trust the certificate of %1 (%2).

Its SHA-256 fingerprint is
%3

Trust this certificate for the sync of this book? Answer Yes only if that is the fingerprint of your own server&apos;s certificate.</source>
        <translation>Dieser Computer vertraut dem Zertifikat von %1 nicht (%2).

Sein SHA-256-Fingerabdruck ist
%3

Diesem Zertifikat für die Synchronisierung dieses Buchs vertrauen? Antworten Sie nur mit Ja, wenn das der Fingerabdruck des Zertifikats Ihres eigenen Servers ist.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Untrusted Certificate</source>
        <translation>Nicht vertrauenswürdiges Zertifikat</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Looking for the address book…</source>
        <translation>Das Adressbuch wird gesucht…</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>No address book was there: &quot;%1&quot; was made at %2.</source>
        <translation>Dort gab es kein Adressbuch: „%1“ wurde unter %2 angelegt.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The address book &quot;%1&quot; was found at %2.</source>
        <translation>Das Adressbuch „%1“ wurde unter %2 gefunden.</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>(no name)</source>
        <translation>(ohne Namen)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <location filename="../src/app/main.cpp" line="+24"/>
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
        <location line="+26"/>
        <source>Usage: quorvane print [OPTIONS] [BOOK]

</source>
        <translation>Aufruf: quorvane print [OPTIONEN] [BUCH]

</translation>
    </message>
</context>
<context>
    <name>zuk::DataControl</name>
    <message>
        <location filename="../src/search/ResultGrid.cpp" line="+105"/>
        <source>First row</source>
        <translation>Erste Zeile</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Previous row</source>
        <translation>Vorherige Zeile</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Next row</source>
        <translation>Nächste Zeile</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Last row</source>
        <translation>Letzte Zeile</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Data1</source>
        <translation>Data1</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>A record set can only be opened on a query.</source>
        <translation>Ein Recordset lässt sich nur über eine Abfrage öffnen.</translation>
    </message>
</context>
<context>
    <name>zuk::LookupScreen</name>
    <message>
        <location filename="../src/search/LookupScreen.cpp" line="+60"/>
        <source>&amp;Retrieve</source>
        <translation>&amp;Anzeigen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+77"/>
        <source>&apos;%1&apos; is not an order of this list.</source>
        <translation>„%1“ ist keine Sortierung dieser Liste.</translation>
    </message>
    <message>
        <location line="+80"/>
        <source>No current record.</source>
        <translation>Kein aktueller Datensatz.</translation>
    </message>
    <message>
        <location filename="../src/search/frmBusinessLookup.cpp" line="-47"/>
        <location filename="../src/search/frmPersonLookup.cpp" line="-51"/>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Business Name</source>
        <translation>Firmenname</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Contact Person</source>
        <translation>Kontaktperson</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Account Number</source>
        <translation>Kundennummer</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../src/search/frmPersonLookup.cpp" line="+4"/>
        <source>City</source>
        <translation>Ort</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../src/search/frmPersonLookup.cpp" line="+1"/>
        <source>Region</source>
        <translation>Region</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../src/search/frmPersonLookup.cpp" line="+1"/>
        <source>Postal Code</source>
        <translation>PLZ</translation>
    </message>
    <message>
        <location filename="../src/search/frmPersonLookup.cpp" line="-5"/>
        <source>First Name</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Last Name</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Company</source>
        <translation>Firma</translation>
    </message>
</context>
<context>
    <name>zuk::SearchScreen</name>
    <message>
        <location filename="../src/search/SearchScreen.cpp" line="+34"/>
        <source>Search Options</source>
        <translation>Suchoptionen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Please enter a value to search on.</source>
        <translation>Bitte geben Sie einen Suchbegriff ein.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>No value was specified</source>
        <translation>Kein Wert angegeben</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>No matching record was found.</source>
        <translation>Es wurde kein passender Datensatz gefunden.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Search Results</source>
        <translation>Suchergebnisse</translation>
    </message>
    <message>
        <location filename="../src/search/frmBusinessSearch.cpp" line="+18"/>
        <source>Business Search Screen</source>
        <translation>Firmensuche</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Search &amp;Text</source>
        <translation>Such&amp;text</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Business Name</source>
        <translation>&amp;Firmenname</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Contact &amp;Person</source>
        <translation>&amp;Kontaktperson</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Account Number</source>
        <translation>K&amp;undennummer</translation>
    </message>
    <message>
        <location filename="../src/search/frmPersonSearch.cpp" line="-105"/>
        <source>Person Search Screen</source>
        <translation>Personensuche</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Search &amp;Text:</source>
        <translation>Such&amp;text:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;First Name</source>
        <translation>&amp;Vorname</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Last Name</source>
        <translation>&amp;Nachname</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C&amp;ompany Name</source>
        <translation>&amp;Firmenname</translation>
    </message>
</context>
<context>
    <name>zuk::engine::PreviewWindow</name>
    <message>
        <location filename="../src/engine/PreviewWindow.cpp" line="+33"/>
        <source>%1 in (%2 mm)</source>
        <comment>a length on paper</comment>
        <translation>%1 Zoll (%2 mm)</translation>
    </message>
    <message>
        <location line="+132"/>
        <source>First page</source>
        <translation>Erste Seite</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Previous page</source>
        <translation>Vorherige Seite</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Next page</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Last page</source>
        <translation>Letzte Seite</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Whole width</source>
        <translation>Ganze Breite</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1%</source>
        <comment>a zoom level</comment>
        <translation>%1 %</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Guides</source>
        <translation>&amp;Hilfslinien</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Where each planner page is cut, its crop marks and binder holes, and the border the printer cannot print on</source>
        <translation>Wo jede Planerseite geschnitten wird, ihre Schnittmarken und Lochungen, und der Rand, den der Drucker nicht bedrucken kann</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+266"/>
        <source>Show &amp;back</source>
        <translation>&amp;Rückseite zeigen</translation>
    </message>
    <message>
        <location line="-266"/>
        <source>The other side of this sheet</source>
        <translation>Die andere Seite dieses Bogens</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Print the report</source>
        <translation>Den Bericht drucken</translation>
    </message>
    <message>
        <location line="+67"/>
        <source>%1 at the left edge</source>
        <translation>%1 an der linken Kante</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>%1 at the top edge</source>
        <translation>%1 an der oberen Kante</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 at the right edge</source>
        <translation>%1 an der rechten Kante</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>%1 at the bottom edge</source>
        <translation>%1 an der unteren Kante</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Page %1</source>
        <translation>Seite %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+173"/>
        <source>The back of sheet %1</source>
        <translation>Die Rückseite von Bogen %1</translation>
    </message>
    <message>
        <location line="-172"/>
        <location line="+172"/>
        <source>The front of sheet %1</source>
        <translation>Die Vorderseite von Bogen %1</translation>
    </message>
    <message>
        <location line="-170"/>
        <source>%1 (%2)</source>
        <comment>a page and its name</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 would lose %2 to the border the printer cannot print on.</source>
        <translation>%1 verlöre %2 an den Rand, den der Drucker nicht bedrucken kann.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>And %1 more pages.</source>
        <translation>Und %1 weitere Seiten.</translation>
    </message>
    <message>
        <location line="+154"/>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The back of the sheet</source>
        <translation>Die Rückseite des Bogens</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The front of the sheet</source>
        <translation>Die Vorderseite des Bogens</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Show &amp;front</source>
        <translation>&amp;Vorderseite zeigen</translation>
    </message>
</context>
<context>
    <name>zuk::sync::DavClient</name>
    <message>
        <location filename="../src/sync/DavClient.cpp" line="+59"/>
        <source>The answer of the server could not be read: %1</source>
        <translation>Die Antwort des Servers konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>&quot;%1&quot; is not a server address; it begins with https:// and names the server.</source>
        <translation>„%1“ ist keine Serveradresse; sie beginnt mit https:// und nennt den Server.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The address %1 uses plain http, which sends the password and the cards unprotected: only a server on this computer may use it. Use https:// for %2.</source>
        <translation>Die Adresse %1 verwendet einfaches http, das Passwort und Karten ungeschützt sendet: nur ein Server auf diesem Computer darf es verwenden. Verwenden Sie https:// für %2.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&quot;%1&quot; is not a server address; it begins with https://.</source>
        <translation>„%1“ ist keine Serveradresse; sie beginnt mit https://.</translation>
    </message>
    <message>
        <location line="+79"/>
        <source>The answer of the server at %1 is larger than %2 MB and was not read.</source>
        <translation>Die Antwort des Servers unter %1 ist größer als %2 MB und wurde nicht gelesen.</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+60"/>
        <location line="+21"/>
        <source>Cancelled.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <location line="-76"/>
        <source>The certificate of the server at %1 is not trusted (%2). Its SHA-256 fingerprint is %3; trust it in the server settings only if that is the fingerprint of your server.</source>
        <translation>Dem Zertifikat des Servers unter %1 wird nicht vertraut (%2). Sein SHA-256-Fingerabdruck ist %3; vertrauen Sie ihm in den Servereinstellungen nur, wenn das der Fingerabdruck Ihres Servers ist.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The server at %1 gave no answer.</source>
        <translation>Der Server unter %1 hat nicht geantwortet.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The server at %1 refused the connection: is it running, and is the address right?</source>
        <translation>Der Server unter %1 hat die Verbindung abgelehnt: läuft er, und stimmt die Adresse?</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The server %1 was not found: is the address right and the computer online?</source>
        <translation>Der Server %1 wurde nicht gefunden: stimmt die Adresse, und ist der Computer online?</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The server at %1 did not answer within %2 seconds.</source>
        <translation>Der Server unter %1 hat nicht innerhalb von %2 Sekunden geantwortet.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The server at %1 closed the connection without an answer.</source>
        <translation>Der Server unter %1 hat die Verbindung ohne Antwort geschlossen.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The answer of the server at %1 could not be read as HTTP.</source>
        <translation>Die Antwort des Servers unter %1 konnte nicht als HTTP gelesen werden.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The server at %1 could not be reached: %2</source>
        <translation>Der Server unter %1 war nicht erreichbar: %2</translation>
    </message>
    <message>
        <location line="+114"/>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the server refused the user name or password (401)</source>
        <translation>der Server hat Benutzername oder Passwort abgelehnt (401)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the server does not allow it (403)</source>
        <translation>der Server erlaubt es nicht (403)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the server has no such address (404)</source>
        <translation>der Server hat keine solche Adresse (404)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the card changed on the server meanwhile (412)</source>
        <translation>die Karte wurde inzwischen auf dem Server geändert (412)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the server has no space left (507)</source>
        <translation>der Server hat keinen Platz mehr (507)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the server reported an error (%1)</source>
        <translation>der Server hat einen Fehler gemeldet (%1)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the server answered %1</source>
        <translation>der Server antwortete %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1: %2.</source>
        <translation>%1: %2.</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>The server sent the request on to %1, which is not followed: %2</source>
        <translation>Der Server hat die Anfrage an %1 weitergeleitet; dem wird nicht gefolgt: %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>it is not https</source>
        <translation>es ist kein https</translation>
    </message>
    <message>
        <location line="+56"/>
        <source>The server did not describe %1.</source>
        <translation>Der Server hat %1 nicht beschrieben.</translation>
    </message>
    <message>
        <location line="+99"/>
        <source>No CardDAV address book was found at %1.</source>
        <translation>Unter %1 wurde kein CardDAV-Adressbuch gefunden.</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>No address book was found in %1, and none could be made</source>
        <translation>In %1 wurde kein Adressbuch gefunden, und es konnte keines angelegt werden</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>The server&apos;s sync report has no sync-token.</source>
        <translation>Der Synchronisierungsbericht des Servers enthält kein sync-token.</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>The server left %1 of the %2 cards asked for out of its answer.</source>
        <translation>Der Server hat %1 der %2 angefragten Karten in seiner Antwort ausgelassen.</translation>
    </message>
</context>
</TS>
