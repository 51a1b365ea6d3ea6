<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>FileInfoText</name>
    <message>
        <source> Second</source>
        <translation> Sekunden</translation>
    </message>
    <message>
        <source>, Rotation: %1</source>
        <translation>, Drehung: %1</translation>
    </message>
    <message>
        <source>, Mirrored</source>
        <translation>, gespiegelt</translation>
    </message>
</context>
<context>
    <name>OptionBuilder</name>
    <message>
        <source>&apos;%1&apos; is not a file size (such as 25M or 4.7G)</source>
        <translation>„%1“ ist keine Dateigröße (etwa 25M oder 4.7G)</translation>
    </message>
</context>
<context>
    <name>OptionRules</name>
    <message>
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Letterbox</source>
        <translation>Letterbox</translation>
    </message>
    <message>
        <source>Pan and Scan</source>
        <translation>Pan-and-Scan</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Letter Box</source>
        <translation>Letterbox</translation>
    </message>
</context>
<context>
    <name>ProgressText</name>
    <message>
        <source>N/A</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>The source ended at %1 of its %2</source>
        <translation>Die Quelle endete bei %1 von %2</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Video picture</source>
        <translation>Videobild</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Cannot create output directory:%1.It will create default directory %2!</source>
        <translation>Der Ausgabeordner %1 kann nicht erstellt werden. Stattdessen wird der Standardordner %2 angelegt!</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
</context>
<context>
    <name>SizeTarget</name>
    <message>
        <source>No file size is set.</source>
        <translation>Es ist keine Dateigröße eingestellt.</translation>
    </message>
    <message>
        <source>The length of the source is unknown, so no bit rate gives a file size.</source>
        <translation>Die Länge der Quelle ist unbekannt, daher lässt sich aus keiner Bitrate eine Dateigröße ableiten.</translation>
    </message>
    <message>
        <source>The sound alone needs %1 at %2 kbit/s, more than the limit of %3. Choose a lower sound bit rate or a larger size.</source>
        <translation>Allein der Ton braucht bei %2 kbit/s %1, mehr als die Grenze von %3. Wählen Sie eine niedrigere Audio-Bitrate oder eine größere Dateigröße.</translation>
    </message>
    <message>
        <source>%1 leaves only %2 kbit/s for the picture over %3 s; at least %4 kbit/s are needed. Choose a larger size, a lower sound bit rate or a shorter part.</source>
        <translation>%1 lässt für das Bild über %3 s nur %2 kbit/s; nötig sind mindestens %4 kbit/s. Wählen Sie eine größere Dateigröße, eine niedrigere Audio-Bitrate oder einen kürzeren Ausschnitt.</translation>
    </message>
    <message>
        <source>No encode of %1 came under the limit of %2 (the smallest was %3); nothing was kept.</source>
        <translation>Keine Kodierung von %1 blieb unter der Grenze von %2 (die kleinste hatte %3); es wurde nichts behalten.</translation>
    </message>
    <message>
        <source>The file is %1, under the limit of %2 by more than 5% after %3 encodes.</source>
        <translation>Die Datei hat %1 und liegt nach %3 Kodierungen um mehr als 5 % unter der Grenze von %2.</translation>
    </message>
    <message>
        <source>an earlier encode under the limit was kept (%1)</source>
        <translation>eine frühere Kodierung unter der Grenze wurde behalten (%1)</translation>
    </message>
    <message>
        <source>The sound of the batch&apos;s files alone needs %1 (%2 with the containers), more than the batch limit of %3. Choose a lower sound bit rate, a larger size or fewer files.</source>
        <translation>Allein der Ton der Dateien des Stapels braucht %1 (%2 mit den Containern), mehr als die Stapelgrenze von %3. Wählen Sie eine niedrigere Tonbitrate, eine größere Größe oder weniger Dateien.</translation>
    </message>
    <message>
        <source>The batch limit of %1 gives %2 (%3 s) a share of %4, which leaves only %5 kbit/s for its picture; at least %6 kbit/s are needed. Choose a larger size, a lower sound bit rate or fewer or shorter files.</source>
        <translation>Die Stapelgrenze von %1 gibt %2 (%3 s) einen Anteil von %4, der für sein Bild nur %5 kbit/s lässt; mindestens %6 kbit/s sind nötig. Wählen Sie eine größere Größe, eine niedrigere Tonbitrate oder weniger oder kürzere Dateien.</translation>
    </message>
    <message>
        <source>%1 leaves only %2 kbit/s for the picture over %3 s; the target&apos;s encoder takes no less than %4 kbit/s. Choose a larger size or a shorter part.</source>
        <translation>%1 lässt dem Bild über %3 s nur %2 kbit/s; der Encoder des Ziels nimmt nicht weniger als %4 kbit/s. Wählen Sie eine größere Größe oder einen kürzeren Teil.</translation>
    </message>
</context>
<context>
    <name>TBatchRun</name>
    <message>
        <source>Please select a file by clicking the check box!</source>
        <translation>Bitte wählen Sie eine Datei aus, indem Sie ihr Kontrollkästchen anklicken!</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>This file was not converted:</source>
        <translation>Diese Datei wurde nicht konvertiert:</translation>
    </message>
    <message>
        <source>These files were not converted:</source>
        <translation>Diese Dateien wurden nicht konvertiert:</translation>
    </message>
    <message>
        <source>

The Progress column&apos;s tooltip says why.</source>
        <translation>

Der Tooltip der Spalte „Fortschritt“ nennt den Grund.</translation>
    </message>
    <message>
        <source>1 file converted</source>
        <translation>1 Datei umgewandelt</translation>
    </message>
    <message>
        <source>%1 files converted</source>
        <translation>%1 Dateien umgewandelt</translation>
    </message>
    <message>
        <source>none failed</source>
        <translation>keine fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 fehlgeschlagen</translation>
    </message>
    <message>
        <source>The files cannot be made to fit the size for the whole batch:</source>
        <translation>Die Dateien lassen sich nicht in die Größe für den ganzen Stapel bringen:</translation>
    </message>
    <message>
        <source>The checked files have been converted already. Convert them again?</source>
        <translation>Die angehakten Dateien wurden bereits umgewandelt. Erneut umwandeln?</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Gestoppt</translation>
    </message>
</context>
<context>
    <name>TDesktopNotifier</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
</context>
<context>
    <name>TEditPreview</name>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
</context>
<context>
    <name>TExceptionHandler</name>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>TFileList</name>
    <message>
        <source>Media files (%1)</source>
        <translation>Mediendateien (%1)</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Trimmed Length</source>
        <translation>Gekürzte Länge</translation>
    </message>
    <message>
        <source>Destination File</source>
        <translation>Zieldatei</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>There are no media files in:
</source>
        <translation>Keine Mediendateien gefunden in:
</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>: the file does not exist</source>
        <translation>: die Datei existiert nicht</translation>
    </message>
    <message>
        <source>: a folder, not a file</source>
        <translation>: ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>not a media file</source>
        <translation>keine Mediendatei</translation>
    </message>
    <message>
        <source>These files were not added:
</source>
        <translation>Diese Dateien wurden nicht hinzugefügt:
</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>The size each file is expected to come to</source>
        <translation>Die voraussichtliche Größe jeder Datei</translation>
    </message>
    <message>
        <source>Written: %1</source>
        <translation>Geschrieben: %1</translation>
    </message>
    <message>
        <source>Converted: %1</source>
        <translation>Umgewandelt: %1</translation>
    </message>
</context>
<context>
    <name>TOptionBuilder</name>
    <message>
        <source>Error output Video Size.Use the default size 320x240?</source>
        <translation>Ungültige Ausgabe-Bildgröße. Die Standardgröße 320x240 verwenden?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
</context>
<context>
    <name>TOptionPanel</name>
    <message>
        <source>Frame Size:</source>
        <translation>Bildgröße:</translation>
    </message>
    <message>
        <source>Encoder:</source>
        <translation>Encoder:</translation>
    </message>
    <message>
        <source>BitRate (Kbps):</source>
        <translation>Bitrate (kbit/s):</translation>
    </message>
    <message>
        <source>FrameRate (Fps):</source>
        <translation>Bildrate (fps):</translation>
    </message>
    <message>
        <source>Zoom:</source>
        <translation>Zoom:</translation>
    </message>
    <message>
        <source>SampleRate (Hz):</source>
        <translation>Abtastrate (Hz):</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>Kanäle:</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>Lautstärke:</translation>
    </message>
    <message>
        <source>Frame Size is not a valid value!</source>
        <translation>Die Bildgröße ist kein gültiger Wert!</translation>
    </message>
    <message>
        <source>Frame Size must be a multiple of 2.
The correct value:</source>
        <translation>Die Bildgröße muss ein Vielfaches von 2 sein.
Der richtige Wert:</translation>
    </message>
    <message>
        <source>Input Error!</source>
        <translation>Eingabefehler!</translation>
    </message>
    <message>
        <source>Video BitRate is not a valid value!</source>
        <translation>Die Video-Bitrate ist kein gültiger Wert!</translation>
    </message>
    <message>
        <source>Audio SampleRate is not a valid value!</source>
        <translation>Die Audio-Abtastrate ist kein gültiger Wert!</translation>
    </message>
    <message>
        <source>Audio BitRate is not a valid value!</source>
        <translation>Die Audio-Bitrate ist kein gültiger Wert!</translation>
    </message>
    <message>
        <source>Please enter numerical.</source>
        <translation>Bitte geben Sie eine Zahl ein.</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Rate:</translation>
    </message>
    <message>
        <source>Quality or file size</source>
        <translation>Qualität oder Dateigröße</translation>
    </message>
    <message>
        <source>Whole batch</source>
        <translation>Ganzer Stapel</translation>
    </message>
    <message>
        <source>Frame size</source>
        <translation>Bildgröße</translation>
    </message>
    <message>
        <source>Video encoder</source>
        <translation>Video-Encoder</translation>
    </message>
    <message>
        <source>Video bit rate</source>
        <translation>Video-Bitrate</translation>
    </message>
    <message>
        <source>Frame rate</source>
        <translation>Bildrate</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Sample rate</source>
        <translation>Abtastrate</translation>
    </message>
    <message>
        <source>Audio encoder</source>
        <translation>Audio-Encoder</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>Audio bit rate</source>
        <translation>Audio-Bitrate</translation>
    </message>
    <message>
        <source>Audio volume</source>
        <translation>Audio-Lautstärke</translation>
    </message>
</context>
<context>
    <name>TPreviewBox</name>
    <message>
        <source>Cannot play this file:
</source>
        <translation>Diese Datei kann nicht abgespielt werden:
</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
</context>
<context>
    <name>TRateModePanel</name>
    <message>
        <source>Bit rate</source>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>File size</source>
        <translation>Dateigröße</translation>
    </message>
    <message>
        <source>Size of each output file, such as 25 (MB), 700M, 4.7G or 1.5GiB</source>
        <translation>Größe jeder Ausgabedatei, etwa 25 (MB), 700M, 4.7G oder 1.5GiB</translation>
    </message>
    <message>
        <source>Quality from %1 (best) to %2 (smallest); %3 is the encoder&apos;s usual</source>
        <translation>Qualität von %1 (beste) bis %2 (kleinste Datei); üblich für den Encoder ist %3</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a file size. Type megabytes (25) or a size with its unit (700M, 4.7G, 1.5GiB).</source>
        <translation>„%1“ ist keine Dateigröße. Geben Sie Megabyte (25) oder eine Größe mit Einheit ein (700M, 4.7G, 1.5GiB).</translation>
    </message>
    <message>
        <source>The quality must be a whole number from %1 to %2.</source>
        <translation>Die Qualität muss eine ganze Zahl von %1 bis %2 sein.</translation>
    </message>
    <message>
        <source>The size is for all checked files together (one disc): it is shared among them by their length</source>
        <translation>Die Größe gilt für alle angehakten Dateien zusammen (eine Disc): Sie wird nach ihrer Länge unter ihnen aufgeteilt</translation>
    </message>
    <message>
        <source>Size of all output files together, such as 700M or 4.7G</source>
        <translation>Größe aller Ausgabedateien zusammen, etwa 700M oder 4.7G</translation>
    </message>
</context>
<context>
    <name>TSizeEstimator</name>
    <message>
        <source>~%1</source>
        <translation>~%1</translation>
    </message>
    <message>
        <source>≤ %1</source>
        <translation>≤ %1</translation>
    </message>
    <message>
        <source>Expected size at the profile&apos;s bit rates</source>
        <translation>Voraussichtliche Größe bei den Bitraten des Profils</translation>
    </message>
    <message>
        <source>The file is fitted under this size</source>
        <translation>Die Datei wird unter diese Größe gebracht</translation>
    </message>
    <message>
        <source>The source was not read since the list was restored; add the file again for an estimate.</source>
        <translation>Die Quelle wurde seit dem Wiederherstellen der Liste nicht gelesen; fügen Sie die Datei erneut hinzu, um eine Schätzung zu erhalten.</translation>
    </message>
    <message>
        <source>The profile takes nothing from this source.</source>
        <translation>Das Profil übernimmt nichts aus dieser Quelle.</translation>
    </message>
    <message>
        <source>The length of the source is unknown.</source>
        <translation>Die Länge der Quelle ist unbekannt.</translation>
    </message>
    <message>
        <source>In the quality mode the size follows the pictures; there is no bit rate to count on.</source>
        <translation>Im Qualitätsmodus richtet sich die Größe nach den Bildern; es gibt keine Bitrate, mit der sich rechnen ließe.</translation>
    </message>
    <message>
        <source>The video encoder keeps to no bit rate.</source>
        <translation>Der Video-Encoder hält keine Bitrate ein.</translation>
    </message>
    <message>
        <source>The video&apos;s bit rate is that of the source, which is unknown.</source>
        <translation>Die Video-Bitrate ist die der Quelle, und diese ist unbekannt.</translation>
    </message>
    <message>
        <source>The sound has no fixed bit rate (lossless, or left to the encoder).</source>
        <translation>Der Ton hat keine feste Bitrate (verlustfrei oder dem Encoder überlassen).</translation>
    </message>
</context>
<context>
    <name>TSnapshot</name>
    <message>
        <source>Cannot create file &quot;%1&quot;</source>
        <translation>Die Datei „%1“ kann nicht erstellt werden</translation>
    </message>
</context>
<context>
    <name>TThemeManager</name>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Grau</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Lila</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Light blue</source>
        <translation>Hellblau</translation>
    </message>
</context>
<context>
    <name>TUpdatePrompt</name>
    <message>
        <source>Do you want to upgrade to %1 now?</source>
        <translation>Möchten Sie jetzt auf %1 aktualisieren?</translation>
    </message>
    <message>
        <source>Warning - New Version Available for Download.</source>
        <translation>Warnung – Neue Version zum Herunterladen verfügbar.</translation>
    </message>
</context>
<context>
    <name>TWatermarkPicture</name>
    <message>
        <source>Cannot load the picture &quot;%1&quot;: %2</source>
        <translation>Das Bild „%1“ kann nicht geladen werden: %2</translation>
    </message>
    <message>
        <source>no file name</source>
        <translation>kein Dateiname</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>it is not a picture that can be read</source>
        <translation>es ist kein lesbares Bild</translation>
    </message>
    <message>
        <source>it is too large (%1 x %2 pixels; at most %3 pixels)</source>
        <translation>es ist zu groß (%1 x %2 Pixel; höchstens %3 Pixel)</translation>
    </message>
    <message>
        <source>Picture files (%1);;All files (*)</source>
        <translation>Bilddateien (%1);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>nicht genügend Speicher</translation>
    </message>
</context>
<context>
    <name>TfmDirectory</name>
    <message>
        <source>Brows</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Please select an output directory:</source>
        <translation>Bitte wählen Sie einen Ausgabeordner:</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>&amp;New folder</source>
        <translation>&amp;Neuer Ordner</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cannot create the folder &quot;%1&quot;.</source>
        <translation>Der Ordner „%1“ kann nicht erstellt werden.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist. &quot;New folder&quot; makes it.</source>
        <translation>Der Ordner „%1“ existiert nicht. „Neuer Ordner“ legt ihn an.</translation>
    </message>
    <message>
        <source>Output folder cannot be located in CD-ROM.Please select another folder.</source>
        <translation>Der Ausgabeordner darf nicht auf einer CD-ROM liegen. Bitte wählen Sie einen anderen Ordner.</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
</context>
<context>
    <name>TfrmAbout</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
</context>
<context>
    <name>TfrmChooseFolder</name>
    <message>
        <source>Choose Folder</source>
        <translation>Ordner wählen</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>&amp;Wählen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
</context>
<context>
    <name>TfrmCrop</name>
    <message>
        <source>Crop</source>
        <translation>Zuschneiden</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Letterbox</source>
        <translation>Letterbox</translation>
    </message>
    <message>
        <source>Crop Size</source>
        <translation>Zuschnitt</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Auf 0</translation>
    </message>
    <message>
        <source>Source File:</source>
        <translation>Quelldatei:</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Zeit:</translation>
    </message>
    <message>
        <source>Length:</source>
        <translation>Länge:</translation>
    </message>
    <message>
        <source>play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>&amp;Standard</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>%1 Second</source>
        <translation>%1 Sekunden</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
</context>
<context>
    <name>TfrmFileInfo</name>
    <message>
        <source>File infomation</source>
        <translation>Dateiinformationen</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>Dateiname:</translation>
    </message>
    <message>
        <source>Duration:</source>
        <translation>Dauer:</translation>
    </message>
    <message>
        <source>Video </source>
        <translation>Video </translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Resloution:</source>
        <translation>Auflösung:</translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation>Bildrate:</translation>
    </message>
    <message>
        <source>Total Frame:</source>
        <translation>Bilder gesamt:</translation>
    </message>
    <message>
        <source>Bit Rate:</source>
        <translation>Bitrate:</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Sample Rate:</source>
        <translation>Abtastrate:</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>Kanäle:</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>Hin&amp;zufügen</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Leeren</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Starten</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Cro&amp;p</source>
        <translation>Zu&amp;schneiden</translation>
    </message>
    <message>
        <source>&amp;Trim</source>
        <translation>&amp;Kürzen</translation>
    </message>
    <message>
        <source>&amp;Video Effect &amp;&amp; Water Mark</source>
        <translation>&amp;Videoeffekt &amp;&amp; Wasserzeichen</translation>
    </message>
    <message>
        <source>&amp;Check All</source>
        <translation>&amp;Alle markieren</translation>
    </message>
    <message>
        <source>&amp;Uncheck All</source>
        <translation>Alle a&amp;bwählen</translation>
    </message>
    <message>
        <source>&amp;Reverse Check</source>
        <translation>Markierung &amp;umkehren</translation>
    </message>
    <message>
        <source>C&amp;heck</source>
        <translation>Ma&amp;rkieren</translation>
    </message>
    <message>
        <source>U&amp;ncheck</source>
        <translation>Markierung &amp;entfernen</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>&amp;Preference</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Skin</source>
        <translation>&amp;Farbschema</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Web Site</source>
        <translation>&amp;Webseite</translation>
    </message>
    <message>
        <source>&amp;Support and Contact</source>
        <translation>&amp;Support und Kontakt</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>Related Software</source>
        <translation>Weitere Programme</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Video Infomation</source>
        <translation>Videoinformationen</translation>
    </message>
    <message>
        <source>E&amp;dit</source>
        <translation>Bearbei&amp;ten</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>Bee&amp;nden</translation>
    </message>
    <message>
        <source>play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>capture image</source>
        <translation>Bild aufnehmen</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>Lautstärke:</translation>
    </message>
    <message>
        <source>Output Format:</source>
        <translation>Ausgabeformat:</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Output Directory:</source>
        <translation>Ausgabeordner:</translation>
    </message>
    <message>
        <source>Brows</source>
        <translation>Ordner…</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Video Options</source>
        <translation>Videooptionen</translation>
    </message>
    <message>
        <source>Audio Options</source>
        <translation>Audiooptionen</translation>
    </message>
    <message>
        <source>Do you really want to exit?</source>
        <translation>Möchten Sie das Programm wirklich beenden?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Files to convert</source>
        <translation>Umzuwandelnde Dateien</translation>
    </message>
    <message>
        <source>Checked files are converted by Start</source>
        <translation>Angehakte Dateien werden mit Starten umgewandelt</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Space plays or pauses; the arrow and page keys seek</source>
        <translation>Leertaste spielt ab oder hält an; Pfeil- und Bildtasten springen</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Capture image</source>
        <translation>Bild aufnehmen</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Output format</source>
        <translation>Ausgabeformat</translation>
    </message>
    <message>
        <source>Choose output format</source>
        <translation>Ausgabeformat wählen</translation>
    </message>
    <message>
        <source>Output formats</source>
        <translation>Ausgabeformate</translation>
    </message>
    <message>
        <source>Output directory</source>
        <translation>Ausgabeordner</translation>
    </message>
</context>
<context>
    <name>TfrmOpenFiles</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>Suchen in:</translation>
    </message>
    <message>
        <source>Parent folder</source>
        <translation>Übergeordneter Ordner</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>Datei&amp;name:</translation>
    </message>
    <message>
        <source>Add &amp;folder</source>
        <translation>&amp;Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Add the media files in the selected folder, or in the folder shown</source>
        <translation>Fügt die Mediendateien im ausgewählten Ordner oder im angezeigten Ordner hinzu</translation>
    </message>
    <message>
        <source>Files of type:</source>
        <translation>Dateityp:</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Look in</source>
        <translation>Suchen in</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Files of type</source>
        <translation>Dateityp</translation>
    </message>
</context>
<context>
    <name>TfrmPreference</name>
    <message>
        <source>Preference</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Schnappschuss</translation>
    </message>
    <message>
        <source>Snapshot folder:</source>
        <translation>Ordner:</translation>
    </message>
    <message>
        <source>&amp;Brows</source>
        <translation>&amp;Wählen…</translation>
    </message>
    <message>
        <source>Snapshot size:</source>
        <translation>Schnappschussgröße:</translation>
    </message>
    <message>
        <source>Small Size</source>
        <translation>Klein</translation>
    </message>
    <message>
        <source>Full Size</source>
        <translation>Volle Größe</translation>
    </message>
    <message>
        <source>Snapshot format:</source>
        <translation>Schnappschussformat:</translation>
    </message>
    <message>
        <source>Jpg Compression Quality:</source>
        <translation>JPG-Kompressionsqualität:</translation>
    </message>
    <message>
        <source>(The higher the value, the better the image quality.)</source>
        <translation>(Je höher der Wert, desto besser die Bildqualität.)</translation>
    </message>
    <message>
        <source>Work priority</source>
        <translation>Arbeitspriorität</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Leerlauf</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>Niedriger</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Niedrigste</translation>
    </message>
    <message>
        <source>&amp;Audio language:</source>
        <translation>Au&amp;diosprache:</translation>
    </message>
    <message>
        <source>Audio language</source>
        <translation>Audiosprache</translation>
    </message>
    <message>
        <source>The sound track to convert when a file has several: language codes of two or three letters, in order of preference, e.g. &quot;eng&quot; or &quot;ger,eng&quot;. Empty: the file&apos;s default track.</source>
        <translation>Die zu konvertierende Tonspur, wenn eine Datei mehrere hat: Sprachcodes aus zwei oder drei Buchstaben in der Reihenfolge der Bevorzugung, z. B. „eng“ oder „ger,eng“. Leer: die Standardspur der Datei.</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>&amp;Standard</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Use codes like eng or ger,eng</source>
        <translation>Codes wie eng oder ger,eng verwenden</translation>
    </message>
    <message>
        <source>e.g. eng or ger,eng</source>
        <translation>z. B. eng oder ger,eng</translation>
    </message>
    <message>
        <source>Jpg Compression Quality</source>
        <translation>JPG-Kompressionsqualität</translation>
    </message>
    <message>
        <source>Check for &amp;updates at start</source>
        <translation>Beim Start nach &amp;Updates suchen</translation>
    </message>
    <message>
        <source>O&amp;pen</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
</context>
<context>
    <name>TfrmProgress</name>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Save snapshot picture</source>
        <translation>Schnappschuss speichern</translation>
    </message>
    <message>
        <source>Current Time:</source>
        <translation>Aktuelle Zeit:</translation>
    </message>
    <message>
        <source>Length:</source>
        <translation>Länge:</translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation>Dateigröße:</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>Stand:</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Datei:</translation>
    </message>
    <message>
        <source>Shut down computer after conversion</source>
        <translation>Computer nach der Konvertierung herunterfahren</translation>
    </message>
    <message>
        <source>Open the output folder after conversion</source>
        <translation>Ausgabeordner nach der Konvertierung öffnen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source> Second</source>
        <translation> Sekunden</translation>
    </message>
    <message>
        <source> kb</source>
        <translation> kB</translation>
    </message>
    <message>
        <source>No snapshot picture was saved: the settings ask for none. Turn on a size and a format (BMP or JPEG) in Tools &gt; Preference.</source>
        <translation>Es wurde kein Schnappschuss gespeichert: Die Einstellungen verlangen keinen. Schalten Sie unter Extras &gt; Einstellungen eine Größe und ein Format (BMP oder JPEG) ein.</translation>
    </message>
    <message>
        <source>News</source>
        <translation>Neuigkeiten</translation>
    </message>
    <message>
        <source>File progress</source>
        <translation>Dateifortschritt</translation>
    </message>
    <message>
        <source>Whole batch</source>
        <translation>Ganzer Stapel</translation>
    </message>
    <message>
        <source>Batch: %p%</source>
        <translation>Stapel: %p%</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>noch %1</translation>
    </message>
    <message>
        <source>(%1x)</source>
        <translation>(%1x)</translation>
    </message>
</context>
<context>
    <name>TfrmTrim</name>
    <message>
        <source>Trim</source>
        <translation>Kürzen</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Zurücksetzen</translation>
    </message>
    <message>
        <source>(HH:MM:SS)</source>
        <translation>(HH:MM:SS)</translation>
    </message>
    <message>
        <source>Set Start Time:</source>
        <translation>Startzeit festlegen:</translation>
    </message>
    <message>
        <source>Set End Time:</source>
        <translation>Endzeit festlegen:</translation>
    </message>
    <message>
        <source>Trim Length:</source>
        <translation>Länge des Ausschnitts:</translation>
    </message>
    <message>
        <source>Source Name:</source>
        <translation>Quellname:</translation>
    </message>
    <message>
        <source>play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>&amp;Standard</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Time:    </source>
        <translation>Zeit:    </translation>
    </message>
    <message>
        <source>Duration:    </source>
        <translation>Dauer:    </translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>The part between the marks is kept</source>
        <translation>Der Teil zwischen den Marken bleibt erhalten</translation>
    </message>
    <message>
        <source>Set start time</source>
        <translation>Anfang setzen</translation>
    </message>
    <message>
        <source>Set end time</source>
        <translation>Ende setzen</translation>
    </message>
</context>
<context>
    <name>TfrmWaterMark</name>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Kastanienbraun</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Oliv</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Marineblau</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Lila</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Petrol</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Grau</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Silber</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Hellgrün</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Fuchsia</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Wasserzeichen</translation>
    </message>
    <message>
        <source>Add Text</source>
        <translation>Text hinzufügen</translation>
    </message>
    <message>
        <source>Add Image</source>
        <translation>Bild hinzufügen</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Effekt</translation>
    </message>
    <message>
        <source>Source Preview</source>
        <translation>Quellvorschau</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Duration:    </source>
        <translation>Dauer:    </translation>
    </message>
    <message>
        <source>Time:    </source>
        <translation>Zeit:    </translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>StrikeOut</source>
        <translation>Durchgestrichen</translation>
    </message>
    <message>
        <source>Clear Text</source>
        <translation>Text löschen</translation>
    </message>
    <message>
        <source>Horizontal Position:</source>
        <translation>Horizontale Position:</translation>
    </message>
    <message>
        <source>Vertical Position:</source>
        <translation>Vertikale Position:</translation>
    </message>
    <message>
        <source>&amp;Brows</source>
        <translation>&amp;Durchsuchen</translation>
    </message>
    <message>
        <source>Transparent style 1</source>
        <translation>Transparenzstil 1</translation>
    </message>
    <message>
        <source>Transparent style 2</source>
        <translation>Transparenzstil 2</translation>
    </message>
    <message>
        <source>Clear Image</source>
        <translation>Bild entfernen</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>Transparenz:</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>Helligkeit:</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>Kontrast:</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>Sättigung:</translation>
    </message>
    <message>
        <source>Exposure:</source>
        <translation>Belichtung:</translation>
    </message>
    <message>
        <source>Process  Added Text</source>
        <translation>Hinzugefügten Text einbeziehen</translation>
    </message>
    <message>
        <source>Process  Added Image</source>
        <translation>Hinzugefügtes Bild einbeziehen</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Water Mark  </source>
        <translation>Wasserzeichen  </translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be used: %2.</source>
        <translation>„%1“ kann nicht verwendet werden: %2.</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Schriftgröße</translation>
    </message>
    <message>
        <source>Text colour</source>
        <translation>Textfarbe</translation>
    </message>
    <message>
        <source>Text horizontal position</source>
        <translation>Waagrechte Position des Textes</translation>
    </message>
    <message>
        <source>Text vertical position</source>
        <translation>Senkrechte Position des Textes</translation>
    </message>
    <message>
        <source>Picture file</source>
        <translation>Bilddatei</translation>
    </message>
    <message>
        <source>Picture horizontal position</source>
        <translation>Waagrechte Position des Bildes</translation>
    </message>
    <message>
        <source>Picture vertical position</source>
        <translation>Senkrechte Position des Bildes</translation>
    </message>
    <message>
        <source>Picture opacity</source>
        <translation>Deckkraft des Bildes</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
</context>
</TS>
