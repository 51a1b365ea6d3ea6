<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>FileInfoText</name>
    <message>
        <source> Second</source>
        <translation> segundos</translation>
    </message>
    <message>
        <source>, Rotation: %1</source>
        <translation>, rotación: %1</translation>
    </message>
    <message>
        <source>, Mirrored</source>
        <translation>, reflejado</translation>
    </message>
</context>
<context>
    <name>OptionBuilder</name>
    <message>
        <source>&apos;%1&apos; is not a file size (such as 25M or 4.7G)</source>
        <translation>«%1» no es un tamaño de archivo (como 25M o 4.7G)</translation>
    </message>
</context>
<context>
    <name>OptionRules</name>
    <message>
        <source>Full screen</source>
        <translation>Pantalla completa</translation>
    </message>
    <message>
        <source>Letterbox</source>
        <translation>Bandas negras</translation>
    </message>
    <message>
        <source>Pan and Scan</source>
        <translation>Pan and scan</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Pantalla completa</translation>
    </message>
    <message>
        <source>Letter Box</source>
        <translation>Bandas negras</translation>
    </message>
</context>
<context>
    <name>ProgressText</name>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
    <message>
        <source>The source ended at %1 of its %2</source>
        <translation>La fuente terminó en %1 de %2</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Video picture</source>
        <translation>Imagen de vídeo</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Cannot create output directory:%1.It will create default directory %2!</source>
        <translation>No se puede crear la carpeta de salida %1. Se creará la carpeta predeterminada %2.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
</context>
<context>
    <name>SizeTarget</name>
    <message>
        <source>No file size is set.</source>
        <translation>No se ha indicado ningún tamaño de archivo.</translation>
    </message>
    <message>
        <source>The length of the source is unknown, so no bit rate gives a file size.</source>
        <translation>Se desconoce la duración del origen, así que ninguna tasa de bits da un tamaño de archivo.</translation>
    </message>
    <message>
        <source>The sound alone needs %1 at %2 kbit/s, more than the limit of %3. Choose a lower sound bit rate or a larger size.</source>
        <translation>Solo el sonido ocupa %1 a %2 kbit/s, más que el límite de %3. Elija una tasa de bits de audio menor o un tamaño mayor.</translation>
    </message>
    <message>
        <source>%1 leaves only %2 kbit/s for the picture over %3 s; at least %4 kbit/s are needed. Choose a larger size, a lower sound bit rate or a shorter part.</source>
        <translation>%1 deja solo %2 kbit/s para la imagen durante %3 s; se necesitan al menos %4 kbit/s. Elija un tamaño mayor, una tasa de bits de audio menor o un fragmento más corto.</translation>
    </message>
    <message>
        <source>No encode of %1 came under the limit of %2 (the smallest was %3); nothing was kept.</source>
        <translation>Ninguna codificación de %1 quedó por debajo del límite de %2 (la menor fue de %3); no se conservó nada.</translation>
    </message>
    <message>
        <source>The file is %1, under the limit of %2 by more than 5% after %3 encodes.</source>
        <translation>El archivo ocupa %1, más de un 5 % por debajo del límite de %2 tras %3 codificaciones.</translation>
    </message>
    <message>
        <source>an earlier encode under the limit was kept (%1)</source>
        <translation>se conservó una codificación anterior por debajo del límite (%1)</translation>
    </message>
    <message>
        <source>The sound of the batch&apos;s files alone needs %1 (%2 with the containers), more than the batch limit of %3. Choose a lower sound bit rate, a larger size or fewer files.</source>
        <translation>Solo el sonido de los archivos del lote necesita %1 (%2 con los contenedores), más que el límite del lote de %3. Elija una tasa de bits de sonido menor, un tamaño mayor o menos archivos.</translation>
    </message>
    <message>
        <source>The batch limit of %1 gives %2 (%3 s) a share of %4, which leaves only %5 kbit/s for its picture; at least %6 kbit/s are needed. Choose a larger size, a lower sound bit rate or fewer or shorter files.</source>
        <translation>El límite del lote de %1 da a %2 (%3 s) una parte de %4, que deja solo %5 kbit/s para su imagen; se necesitan al menos %6 kbit/s. Elija un tamaño mayor, una tasa de bits de sonido menor o menos archivos o más cortos.</translation>
    </message>
    <message>
        <source>%1 leaves only %2 kbit/s for the picture over %3 s; the target&apos;s encoder takes no less than %4 kbit/s. Choose a larger size or a shorter part.</source>
        <translation>%1 deja solo %2 kbit/s para la imagen durante %3 s; el codificador del destino no admite menos de %4 kbit/s. Elija un tamaño mayor o una parte más corta.</translation>
    </message>
</context>
<context>
    <name>TBatchRun</name>
    <message>
        <source>Please select a file by clicking the check box!</source>
        <translation>¡Seleccione un archivo marcando su casilla!</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>This file was not converted:</source>
        <translation>Este archivo no se ha convertido:</translation>
    </message>
    <message>
        <source>These files were not converted:</source>
        <translation>Estos archivos no se han convertido:</translation>
    </message>
    <message>
        <source>

The Progress column&apos;s tooltip says why.</source>
        <translation>

La información emergente de la columna «Progreso» indica el motivo.</translation>
    </message>
    <message>
        <source>1 file converted</source>
        <translation>1 archivo convertido</translation>
    </message>
    <message>
        <source>%1 files converted</source>
        <translation>%1 archivos convertidos</translation>
    </message>
    <message>
        <source>none failed</source>
        <translation>ninguno falló</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 fallaron</translation>
    </message>
    <message>
        <source>The files cannot be made to fit the size for the whole batch:</source>
        <translation>Los archivos no caben en el tamaño para todo el lote:</translation>
    </message>
    <message>
        <source>The checked files have been converted already. Convert them again?</source>
        <translation>Los archivos marcados ya se han convertido. ¿Convertirlos de nuevo?</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Cancelado</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Detenido</translation>
    </message>
</context>
<context>
    <name>TDesktopNotifier</name>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
</context>
<context>
    <name>TEditPreview</name>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
</context>
<context>
    <name>TExceptionHandler</name>
    <message>
        <source>Unknown error</source>
        <translation>Error desconocido</translation>
    </message>
</context>
<context>
    <name>TFileList</name>
    <message>
        <source>Media files (%1)</source>
        <translation>Archivos multimedia (%1)</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Origen</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Duración</translation>
    </message>
    <message>
        <source>Trimmed Length</source>
        <translation>Duración recortada</translation>
    </message>
    <message>
        <source>Destination File</source>
        <translation>Archivo de destino</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progreso</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>There are no media files in:
</source>
        <translation>No hay archivos multimedia en:
</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>: the file does not exist</source>
        <translation>: el archivo no existe</translation>
    </message>
    <message>
        <source>: a folder, not a file</source>
        <translation>: una carpeta, no un archivo</translation>
    </message>
    <message>
        <source>not a media file</source>
        <translation>no es un archivo multimedia</translation>
    </message>
    <message>
        <source>These files were not added:
</source>
        <translation>Estos archivos no se han añadido:
</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Archivo no encontrado</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>The size each file is expected to come to</source>
        <translation>El tamaño previsto de cada archivo</translation>
    </message>
    <message>
        <source>Written: %1</source>
        <translation>Escrito: %1</translation>
    </message>
    <message>
        <source>Converted: %1</source>
        <translation>Convertido: %1</translation>
    </message>
</context>
<context>
    <name>TOptionBuilder</name>
    <message>
        <source>Error output Video Size.Use the default size 320x240?</source>
        <translation>Tamaño de vídeo de salida erróneo. ¿Usar el tamaño predeterminado 320x240?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
</context>
<context>
    <name>TOptionPanel</name>
    <message>
        <source>Frame Size:</source>
        <translation>Resolución:</translation>
    </message>
    <message>
        <source>Encoder:</source>
        <translation>Codificador:</translation>
    </message>
    <message>
        <source>BitRate (Kbps):</source>
        <translation>Bits (kbps):</translation>
    </message>
    <message>
        <source>FrameRate (Fps):</source>
        <translation>Fotogramas/s:</translation>
    </message>
    <message>
        <source>Zoom:</source>
        <translation>Zoom:</translation>
    </message>
    <message>
        <source>SampleRate (Hz):</source>
        <translation>Muestreo (Hz):</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>Canales:</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>Volumen:</translation>
    </message>
    <message>
        <source>Frame Size is not a valid value!</source>
        <translation>¡El tamaño de imagen no es un valor válido!</translation>
    </message>
    <message>
        <source>Frame Size must be a multiple of 2.
The correct value:</source>
        <translation>El tamaño de imagen debe ser múltiplo de 2.
El valor correcto:</translation>
    </message>
    <message>
        <source>Input Error!</source>
        <translation>¡Error de entrada!</translation>
    </message>
    <message>
        <source>Video BitRate is not a valid value!</source>
        <translation>¡La tasa de bits de vídeo no es un valor válido!</translation>
    </message>
    <message>
        <source>Audio SampleRate is not a valid value!</source>
        <translation>¡La frecuencia de muestreo de audio no es un valor válido!</translation>
    </message>
    <message>
        <source>Audio BitRate is not a valid value!</source>
        <translation>¡La tasa de bits de audio no es un valor válido!</translation>
    </message>
    <message>
        <source>Please enter numerical.</source>
        <translation>Introduzca un número.</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Tasa:</translation>
    </message>
    <message>
        <source>Quality or file size</source>
        <translation>Calidad o tamaño de archivo</translation>
    </message>
    <message>
        <source>Whole batch</source>
        <translation>Todo el lote</translation>
    </message>
    <message>
        <source>Frame size</source>
        <translation>Resolución</translation>
    </message>
    <message>
        <source>Video encoder</source>
        <translation>Codificador de vídeo</translation>
    </message>
    <message>
        <source>Video bit rate</source>
        <translation>Tasa de bits de vídeo</translation>
    </message>
    <message>
        <source>Frame rate</source>
        <translation>Fotogramas por segundo</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Tasa</translation>
    </message>
    <message>
        <source>Sample rate</source>
        <translation>Frecuencia de muestreo</translation>
    </message>
    <message>
        <source>Audio encoder</source>
        <translation>Codificador de audio</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Canales</translation>
    </message>
    <message>
        <source>Audio bit rate</source>
        <translation>Tasa de bits de audio</translation>
    </message>
    <message>
        <source>Audio volume</source>
        <translation>Volumen de audio</translation>
    </message>
</context>
<context>
    <name>TPreviewBox</name>
    <message>
        <source>Cannot play this file:
</source>
        <translation>No se puede reproducir este archivo:
</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
</context>
<context>
    <name>TRateModePanel</name>
    <message>
        <source>Bit rate</source>
        <translation>Tasa de bits</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Calidad</translation>
    </message>
    <message>
        <source>File size</source>
        <translation>Tamaño de archivo</translation>
    </message>
    <message>
        <source>Size of each output file, such as 25 (MB), 700M, 4.7G or 1.5GiB</source>
        <translation>Tamaño de cada archivo de salida, como 25 (MB), 700M, 4.7G o 1.5GiB</translation>
    </message>
    <message>
        <source>Quality from %1 (best) to %2 (smallest); %3 is the encoder&apos;s usual</source>
        <translation>Calidad de %1 (la mejor) a %2 (el archivo más pequeño); %3 es el valor habitual del codificador</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a file size. Type megabytes (25) or a size with its unit (700M, 4.7G, 1.5GiB).</source>
        <translation>«%1» no es un tamaño de archivo. Escriba megabytes (25) o un tamaño con su unidad (700M, 4.7G, 1.5GiB).</translation>
    </message>
    <message>
        <source>The quality must be a whole number from %1 to %2.</source>
        <translation>La calidad debe ser un número entero de %1 a %2.</translation>
    </message>
    <message>
        <source>The size is for all checked files together (one disc): it is shared among them by their length</source>
        <translation>El tamaño es para todos los archivos marcados juntos (un disco): se reparte entre ellos según su duración</translation>
    </message>
    <message>
        <source>Size of all output files together, such as 700M or 4.7G</source>
        <translation>Tamaño de todos los archivos de salida juntos, por ejemplo 700M o 4.7G</translation>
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
        <translation>Tamaño previsto con las tasas de bits del perfil</translation>
    </message>
    <message>
        <source>The file is fitted under this size</source>
        <translation>El archivo se ajusta para quedar por debajo de este tamaño</translation>
    </message>
    <message>
        <source>The source was not read since the list was restored; add the file again for an estimate.</source>
        <translation>La fuente no se ha leído desde que se restauró la lista; vuelva a añadir el archivo para obtener una estimación.</translation>
    </message>
    <message>
        <source>The profile takes nothing from this source.</source>
        <translation>El perfil no toma nada de esta fuente.</translation>
    </message>
    <message>
        <source>The length of the source is unknown.</source>
        <translation>La duración de la fuente es desconocida.</translation>
    </message>
    <message>
        <source>In the quality mode the size follows the pictures; there is no bit rate to count on.</source>
        <translation>En el modo de calidad el tamaño depende de las imágenes; no hay una tasa de bits con la que contar.</translation>
    </message>
    <message>
        <source>The video encoder keeps to no bit rate.</source>
        <translation>El codificador de vídeo no se ajusta a ninguna tasa de bits.</translation>
    </message>
    <message>
        <source>The video&apos;s bit rate is that of the source, which is unknown.</source>
        <translation>La tasa de bits del vídeo es la de la fuente, que es desconocida.</translation>
    </message>
    <message>
        <source>The sound has no fixed bit rate (lossless, or left to the encoder).</source>
        <translation>El sonido no tiene una tasa de bits fija (sin pérdida, o a cargo del codificador).</translation>
    </message>
</context>
<context>
    <name>TSnapshot</name>
    <message>
        <source>Cannot create file &quot;%1&quot;</source>
        <translation>No se puede crear el archivo «%1»</translation>
    </message>
</context>
<context>
    <name>TThemeManager</name>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Gris</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Naranja</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Morado</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rojo</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Verde</translation>
    </message>
    <message>
        <source>Light blue</source>
        <translation>Azul claro</translation>
    </message>
</context>
<context>
    <name>TUpdatePrompt</name>
    <message>
        <source>Do you want to upgrade to %1 now?</source>
        <translation>¿Desea actualizar ahora a %1?</translation>
    </message>
    <message>
        <source>Warning - New Version Available for Download.</source>
        <translation>Advertencia: nueva versión disponible para descargar.</translation>
    </message>
</context>
<context>
    <name>TWatermarkPicture</name>
    <message>
        <source>Cannot load the picture &quot;%1&quot;: %2</source>
        <translation>No se puede cargar la imagen «%1»: %2</translation>
    </message>
    <message>
        <source>no file name</source>
        <translation>falta el nombre de archivo</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es una carpeta</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>it is not a picture that can be read</source>
        <translation>no es una imagen legible</translation>
    </message>
    <message>
        <source>it is too large (%1 x %2 pixels; at most %3 pixels)</source>
        <translation>es demasiado grande (%1 x %2 píxeles; como máximo %3 píxeles)</translation>
    </message>
    <message>
        <source>Picture files (%1);;All files (*)</source>
        <translation>Archivos de imagen (%1);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>memoria insuficiente</translation>
    </message>
</context>
<context>
    <name>TfmDirectory</name>
    <message>
        <source>Brows</source>
        <translation>Examinar</translation>
    </message>
    <message>
        <source>Please select an output directory:</source>
        <translation>Seleccione una carpeta de salida:</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Carpeta</translation>
    </message>
    <message>
        <source>&amp;New folder</source>
        <translation>&amp;Nueva carpeta</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Cannot create the folder &quot;%1&quot;.</source>
        <translation>No se puede crear la carpeta «%1».</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist. &quot;New folder&quot; makes it.</source>
        <translation>La carpeta «%1» no existe. «Nueva carpeta» la crea.</translation>
    </message>
    <message>
        <source>Output folder cannot be located in CD-ROM.Please select another folder.</source>
        <translation>La carpeta de salida no puede estar en un CD-ROM. Seleccione otra carpeta.</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Carpetas</translation>
    </message>
</context>
<context>
    <name>TfrmAbout</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
</context>
<context>
    <name>TfrmChooseFolder</name>
    <message>
        <source>Choose Folder</source>
        <translation>Elegir carpeta</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>&amp;Elegir</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Carpetas</translation>
    </message>
</context>
<context>
    <name>TfrmCrop</name>
    <message>
        <source>Crop</source>
        <translation>Recortar</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Pantalla completa</translation>
    </message>
    <message>
        <source>Letterbox</source>
        <translation>Bandas negras</translation>
    </message>
    <message>
        <source>Crop Size</source>
        <translation>Recorte</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Arriba</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Izquierda</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Derecha</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Abajo</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>A cero</translation>
    </message>
    <message>
        <source>Source File:</source>
        <translation>Origen:</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Pos.:</translation>
    </message>
    <message>
        <source>Length:</source>
        <translation>Dur.:</translation>
    </message>
    <message>
        <source>play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>&amp;Por defecto</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>%1 Second</source>
        <translation>%1 segundos</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posición</translation>
    </message>
</context>
<context>
    <name>TfrmFileInfo</name>
    <message>
        <source>File infomation</source>
        <translation>Información del archivo</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>Nombre de archivo:</translation>
    </message>
    <message>
        <source>Duration:</source>
        <translation>Duración:</translation>
    </message>
    <message>
        <source>Video </source>
        <translation>Vídeo </translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Formato:</translation>
    </message>
    <message>
        <source>Resloution:</source>
        <translation>Resolución:</translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation>Fotogramas/s:</translation>
    </message>
    <message>
        <source>Total Frame:</source>
        <translation>Fotogramas:</translation>
    </message>
    <message>
        <source>Bit Rate:</source>
        <translation>Tasa de bits:</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Sample Rate:</source>
        <translation>Muestreo:</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>Canales:</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Aceptar</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>Aña&amp;dir</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Quitar</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Vaciar</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Iniciar</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>Cro&amp;p</source>
        <translation>&amp;Recortar</translation>
    </message>
    <message>
        <source>&amp;Trim</source>
        <translation>&amp;Cortar</translation>
    </message>
    <message>
        <source>&amp;Video Effect &amp;&amp; Water Mark</source>
        <translation>&amp;Efecto de vídeo &amp;&amp; marca de agua</translation>
    </message>
    <message>
        <source>&amp;Check All</source>
        <translation>&amp;Marcar todo</translation>
    </message>
    <message>
        <source>&amp;Uncheck All</source>
        <translation>&amp;Desmarcar todo</translation>
    </message>
    <message>
        <source>&amp;Reverse Check</source>
        <translation>&amp;Invertir marcas</translation>
    </message>
    <message>
        <source>C&amp;heck</source>
        <translation>Marc&amp;ar</translation>
    </message>
    <message>
        <source>U&amp;ncheck</source>
        <translation>De&amp;smarcar</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Herramientas</translation>
    </message>
    <message>
        <source>&amp;Preference</source>
        <translation>&amp;Preferencias</translation>
    </message>
    <message>
        <source>&amp;Skin</source>
        <translation>&amp;Tema</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ay&amp;uda</translation>
    </message>
    <message>
        <source>&amp;Web Site</source>
        <translation>Sitio &amp;web</translation>
    </message>
    <message>
        <source>&amp;Support and Contact</source>
        <translation>&amp;Soporte y contacto</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Acerca de</translation>
    </message>
    <message>
        <source>Related Software</source>
        <translation>Programas relacionados</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Vaciar</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>Video Infomation</source>
        <translation>Información del vídeo</translation>
    </message>
    <message>
        <source>E&amp;dit</source>
        <translation>Edi&amp;tar</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>capture image</source>
        <translation>Capturar imagen</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Mudo</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>Volumen:</translation>
    </message>
    <message>
        <source>Output Format:</source>
        <translation>Formato:</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Output Directory:</source>
        <translation>Destino:</translation>
    </message>
    <message>
        <source>Brows</source>
        <translation>Examinar</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Video Options</source>
        <translation>Opciones de vídeo</translation>
    </message>
    <message>
        <source>Audio Options</source>
        <translation>Opciones de audio</translation>
    </message>
    <message>
        <source>Do you really want to exit?</source>
        <translation>¿Seguro que desea salir?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Files to convert</source>
        <translation>Archivos que convertir</translation>
    </message>
    <message>
        <source>Checked files are converted by Start</source>
        <translation>Los archivos marcados se convierten con Iniciar</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>Space plays or pauses; the arrow and page keys seek</source>
        <translation>Espacio reproduce o pausa; las flechas y las teclas de página se desplazan</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posición</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Capture image</source>
        <translation>Capturar imagen</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volumen</translation>
    </message>
    <message>
        <source>Output format</source>
        <translation>Formato de salida</translation>
    </message>
    <message>
        <source>Choose output format</source>
        <translation>Elegir el formato de salida</translation>
    </message>
    <message>
        <source>Output formats</source>
        <translation>Formatos de salida</translation>
    </message>
    <message>
        <source>Output directory</source>
        <translation>Carpeta de salida</translation>
    </message>
</context>
<context>
    <name>TfrmOpenFiles</name>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>Buscar en:</translation>
    </message>
    <message>
        <source>Parent folder</source>
        <translation>Carpeta superior</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>&amp;Nombre de archivo:</translation>
    </message>
    <message>
        <source>Add &amp;folder</source>
        <translation>Añadir &amp;carpeta</translation>
    </message>
    <message>
        <source>Add the media files in the selected folder, or in the folder shown</source>
        <translation>Añade los archivos multimedia de la carpeta seleccionada o de la carpeta mostrada</translation>
    </message>
    <message>
        <source>Files of type:</source>
        <translation>Tipo de archivo:</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Abrir</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Look in</source>
        <translation>Buscar en</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Archivos</translation>
    </message>
    <message>
        <source>Files of type</source>
        <translation>Tipo de archivo</translation>
    </message>
</context>
<context>
    <name>TfrmPreference</name>
    <message>
        <source>Preference</source>
        <translation>Preferencias</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Captura</translation>
    </message>
    <message>
        <source>Snapshot folder:</source>
        <translation>Carpeta:</translation>
    </message>
    <message>
        <source>&amp;Brows</source>
        <translation>&amp;Examinar</translation>
    </message>
    <message>
        <source>Snapshot size:</source>
        <translation>Tamaño de captura:</translation>
    </message>
    <message>
        <source>Small Size</source>
        <translation>Pequeño</translation>
    </message>
    <message>
        <source>Full Size</source>
        <translation>Completo</translation>
    </message>
    <message>
        <source>Snapshot format:</source>
        <translation>Formato de captura:</translation>
    </message>
    <message>
        <source>Jpg Compression Quality:</source>
        <translation>Calidad JPG:</translation>
    </message>
    <message>
        <source>(The higher the value, the better the image quality.)</source>
        <translation>(Cuanto mayor sea el valor, mejor será la calidad de imagen.)</translation>
    </message>
    <message>
        <source>Work priority</source>
        <translation>Prioridad de trabajo</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Inactiva</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>Baja</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Muy baja</translation>
    </message>
    <message>
        <source>&amp;Audio language:</source>
        <translation>&amp;Idioma de audio:</translation>
    </message>
    <message>
        <source>Audio language</source>
        <translation>Idioma de audio</translation>
    </message>
    <message>
        <source>The sound track to convert when a file has several: language codes of two or three letters, in order of preference, e.g. &quot;eng&quot; or &quot;ger,eng&quot;. Empty: the file&apos;s default track.</source>
        <translation>La pista de sonido que se convierte cuando un archivo tiene varias: códigos de idioma de dos o tres letras, por orden de preferencia, p. ej. «eng» o «ger,eng». Vacío: la pista predeterminada del archivo.</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>&amp;Predeterminado</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Use codes like eng or ger,eng</source>
        <translation>Use códigos como eng o ger,eng</translation>
    </message>
    <message>
        <source>e.g. eng or ger,eng</source>
        <translation>p. ej. eng o ger,eng</translation>
    </message>
    <message>
        <source>Jpg Compression Quality</source>
        <translation>Calidad de compresión JPG</translation>
    </message>
    <message>
        <source>Check for &amp;updates at start</source>
        <translation>B&amp;uscar actualizaciones al iniciar</translation>
    </message>
    <message>
        <source>O&amp;pen</source>
        <translation>A&amp;brir</translation>
    </message>
</context>
<context>
    <name>TfrmProgress</name>
    <message>
        <source>Progress</source>
        <translation>Progreso</translation>
    </message>
    <message>
        <source>Save snapshot picture</source>
        <translation>Guardar captura</translation>
    </message>
    <message>
        <source>Current Time:</source>
        <translation>Posición:</translation>
    </message>
    <message>
        <source>Length:</source>
        <translation>Duración:</translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation>Tamaño:</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>Progreso:</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Archivo:</translation>
    </message>
    <message>
        <source>Shut down computer after conversion</source>
        <translation>Apagar el equipo tras la conversión</translation>
    </message>
    <message>
        <source>Open the output folder after conversion</source>
        <translation>Abrir la carpeta de salida tras la conversión</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reanudar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source> Second</source>
        <translation> segundos</translation>
    </message>
    <message>
        <source> kb</source>
        <translation> kB</translation>
    </message>
    <message>
        <source>No snapshot picture was saved: the settings ask for none. Turn on a size and a format (BMP or JPEG) in Tools &gt; Preference.</source>
        <translation>No se ha guardado ninguna captura: la configuración no pide ninguna. Active un tamaño y un formato (BMP o JPEG) en Herramientas &gt; Preferencias.</translation>
    </message>
    <message>
        <source>News</source>
        <translation>Novedades</translation>
    </message>
    <message>
        <source>File progress</source>
        <translation>Progreso del archivo</translation>
    </message>
    <message>
        <source>Whole batch</source>
        <translation>Todo el lote</translation>
    </message>
    <message>
        <source>Batch: %p%</source>
        <translation>Lote: %p%</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>quedan %1</translation>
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
        <translation>Cortar</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Restablecer</translation>
    </message>
    <message>
        <source>(HH:MM:SS)</source>
        <translation>(HH:MM:SS)</translation>
    </message>
    <message>
        <source>Set Start Time:</source>
        <translation>Tiempo de inicio:</translation>
    </message>
    <message>
        <source>Set End Time:</source>
        <translation>Tiempo final:</translation>
    </message>
    <message>
        <source>Trim Length:</source>
        <translation>Duración del corte:</translation>
    </message>
    <message>
        <source>Source Name:</source>
        <translation>Nombre del origen:</translation>
    </message>
    <message>
        <source>play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>&amp;Predeterminado</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Time:    </source>
        <translation>Tiempo:    </translation>
    </message>
    <message>
        <source>Duration:    </source>
        <translation>Duración:    </translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posición</translation>
    </message>
    <message>
        <source>The part between the marks is kept</source>
        <translation>Se conserva la parte entre las marcas</translation>
    </message>
    <message>
        <source>Set start time</source>
        <translation>Fijar el inicio</translation>
    </message>
    <message>
        <source>Set end time</source>
        <translation>Fijar el final</translation>
    </message>
</context>
<context>
    <name>TfrmWaterMark</name>
    <message>
        <source>Black</source>
        <translation>Negro</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Granate</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Verde</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Oliva</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Azul marino</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Morado</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Verde azulado</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Gris</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Plata</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rojo</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Lima</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Amarillo</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Azul</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Fucsia</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>Aguamarina</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Blanco</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Marca de agua</translation>
    </message>
    <message>
        <source>Add Text</source>
        <translation>Añadir texto</translation>
    </message>
    <message>
        <source>Add Image</source>
        <translation>Añadir imagen</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Efecto</translation>
    </message>
    <message>
        <source>Source Preview</source>
        <translation>Vista previa del origen</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Duration:    </source>
        <translation>Duración:    </translation>
    </message>
    <message>
        <source>Time:    </source>
        <translation>Tiempo:    </translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Negrita</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Cursiva</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Subrayado</translation>
    </message>
    <message>
        <source>StrikeOut</source>
        <translation>Tachado</translation>
    </message>
    <message>
        <source>Clear Text</source>
        <translation>Borrar texto</translation>
    </message>
    <message>
        <source>Horizontal Position:</source>
        <translation>Posición horizontal:</translation>
    </message>
    <message>
        <source>Vertical Position:</source>
        <translation>Posición vertical:</translation>
    </message>
    <message>
        <source>&amp;Brows</source>
        <translation>&amp;Examinar</translation>
    </message>
    <message>
        <source>Transparent style 1</source>
        <translation>Estilo transparente 1</translation>
    </message>
    <message>
        <source>Transparent style 2</source>
        <translation>Estilo transparente 2</translation>
    </message>
    <message>
        <source>Clear Image</source>
        <translation>Quitar imagen</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>Transparencia:</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>Brillo:</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>Contraste:</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>Saturación:</translation>
    </message>
    <message>
        <source>Exposure:</source>
        <translation>Exposición:</translation>
    </message>
    <message>
        <source>Process  Added Text</source>
        <translation>Procesar el texto añadido</translation>
    </message>
    <message>
        <source>Process  Added Image</source>
        <translation>Procesar la imagen añadida</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Water Mark  </source>
        <translation>Marca de agua  </translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be used: %2.</source>
        <translation>«%1» no se puede usar: %2.</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Fuente</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Tamaño de fuente</translation>
    </message>
    <message>
        <source>Text colour</source>
        <translation>Color del texto</translation>
    </message>
    <message>
        <source>Text horizontal position</source>
        <translation>Posición horizontal del texto</translation>
    </message>
    <message>
        <source>Text vertical position</source>
        <translation>Posición vertical del texto</translation>
    </message>
    <message>
        <source>Picture file</source>
        <translation>Archivo de imagen</translation>
    </message>
    <message>
        <source>Picture horizontal position</source>
        <translation>Posición horizontal de la imagen</translation>
    </message>
    <message>
        <source>Picture vertical position</source>
        <translation>Posición vertical de la imagen</translation>
    </message>
    <message>
        <source>Picture opacity</source>
        <translation>Opacidad de la imagen</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posición</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Páginas</translation>
    </message>
</context>
</TS>
