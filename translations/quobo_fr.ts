<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>FileInfoText</name>
    <message>
        <source> Second</source>
        <translation> secondes</translation>
    </message>
    <message>
        <source>, Rotation: %1</source>
        <translation>, rotation : %1</translation>
    </message>
    <message>
        <source>, Mirrored</source>
        <translation>, en miroir</translation>
    </message>
</context>
<context>
    <name>OptionBuilder</name>
    <message>
        <source>&apos;%1&apos; is not a file size (such as 25M or 4.7G)</source>
        <translation>« %1 » n&apos;est pas une taille de fichier (par exemple 25M ou 4.7G)</translation>
    </message>
</context>
<context>
    <name>OptionRules</name>
    <message>
        <source>Full screen</source>
        <translation>Plein écran</translation>
    </message>
    <message>
        <source>Letterbox</source>
        <translation>Bandes noires</translation>
    </message>
    <message>
        <source>Pan and Scan</source>
        <translation>Pan and scan</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Plein écran</translation>
    </message>
    <message>
        <source>Letter Box</source>
        <translation>Bandes noires</translation>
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
        <translation>La source s&apos;arrête à %1 sur %2</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Video picture</source>
        <translation>Image vidéo</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Cannot create output directory:%1.It will create default directory %2!</source>
        <translation>Impossible de créer le dossier de sortie %1. Le dossier par défaut %2 sera créé !</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
</context>
<context>
    <name>SizeTarget</name>
    <message>
        <source>No file size is set.</source>
        <translation>Aucune taille de fichier n&apos;est définie.</translation>
    </message>
    <message>
        <source>The length of the source is unknown, so no bit rate gives a file size.</source>
        <translation>La durée de la source est inconnue : aucun débit ne permet donc d&apos;obtenir une taille de fichier.</translation>
    </message>
    <message>
        <source>The sound alone needs %1 at %2 kbit/s, more than the limit of %3. Choose a lower sound bit rate or a larger size.</source>
        <translation>Le son seul occupe %1 à %2 kbit/s, plus que la limite de %3. Choisissez un débit audio plus faible ou une taille plus grande.</translation>
    </message>
    <message>
        <source>%1 leaves only %2 kbit/s for the picture over %3 s; at least %4 kbit/s are needed. Choose a larger size, a lower sound bit rate or a shorter part.</source>
        <translation>%1 ne laisse que %2 kbit/s pour l&apos;image sur %3 s ; il faut au moins %4 kbit/s. Choisissez une taille plus grande, un débit audio plus faible ou une partie plus courte.</translation>
    </message>
    <message>
        <source>No encode of %1 came under the limit of %2 (the smallest was %3); nothing was kept.</source>
        <translation>Aucun encodage de %1 n&apos;est resté sous la limite de %2 (le plus petit faisait %3) ; rien n&apos;a été conservé.</translation>
    </message>
    <message>
        <source>The file is %1, under the limit of %2 by more than 5% after %3 encodes.</source>
        <translation>Le fichier fait %1, plus de 5 % sous la limite de %2 après %3 encodages.</translation>
    </message>
    <message>
        <source>an earlier encode under the limit was kept (%1)</source>
        <translation>un encodage précédent sous la limite a été conservé (%1)</translation>
    </message>
    <message>
        <source>The sound of the batch&apos;s files alone needs %1 (%2 with the containers), more than the batch limit of %3. Choose a lower sound bit rate, a larger size or fewer files.</source>
        <translation>Le son des fichiers du lot demande à lui seul %1 (%2 avec les conteneurs), plus que la limite du lot de %3. Choisissez un débit audio plus bas, une taille plus grande ou moins de fichiers.</translation>
    </message>
    <message>
        <source>The batch limit of %1 gives %2 (%3 s) a share of %4, which leaves only %5 kbit/s for its picture; at least %6 kbit/s are needed. Choose a larger size, a lower sound bit rate or fewer or shorter files.</source>
        <translation>La limite du lot de %1 donne à %2 (%3 s) une part de %4, qui ne laisse que %5 kbit/s pour son image ; il faut au moins %6 kbit/s. Choisissez une taille plus grande, un débit audio plus bas ou des fichiers moins nombreux ou plus courts.</translation>
    </message>
    <message>
        <source>%1 leaves only %2 kbit/s for the picture over %3 s; the target&apos;s encoder takes no less than %4 kbit/s. Choose a larger size or a shorter part.</source>
        <translation>%1 ne laisse que %2 kbit/s pour l&apos;image sur %3 s ; l&apos;encodeur de la cible n&apos;accepte pas moins de %4 kbit/s. Choisissez une taille plus grande ou une partie plus courte.</translation>
    </message>
</context>
<context>
    <name>TBatchRun</name>
    <message>
        <source>Please select a file by clicking the check box!</source>
        <translation>Veuillez sélectionner un fichier en cochant sa case !</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>This file was not converted:</source>
        <translation>Ce fichier n&apos;a pas été converti :</translation>
    </message>
    <message>
        <source>These files were not converted:</source>
        <translation>Ces fichiers n&apos;ont pas été convertis :</translation>
    </message>
    <message>
        <source>

The Progress column&apos;s tooltip says why.</source>
        <translation>

L&apos;infobulle de la colonne « Progression » en donne la raison.</translation>
    </message>
    <message>
        <source>1 file converted</source>
        <translation>1 fichier converti</translation>
    </message>
    <message>
        <source>%1 files converted</source>
        <translation>%1 fichiers convertis</translation>
    </message>
    <message>
        <source>none failed</source>
        <translation>aucun échec</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 en échec</translation>
    </message>
    <message>
        <source>The files cannot be made to fit the size for the whole batch:</source>
        <translation>Les fichiers ne peuvent pas tenir dans la taille prévue pour tout le lot :</translation>
    </message>
    <message>
        <source>The checked files have been converted already. Convert them again?</source>
        <translation>Les fichiers cochés ont déjà été convertis. Les convertir à nouveau ?</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Annulé</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Arrêté</translation>
    </message>
</context>
<context>
    <name>TDesktopNotifier</name>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
</context>
<context>
    <name>TEditPreview</name>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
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
        <translation>Erreur inconnue</translation>
    </message>
</context>
<context>
    <name>TFileList</name>
    <message>
        <source>Media files (%1)</source>
        <translation>Fichiers multimédias (%1)</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Trimmed Length</source>
        <translation>Durée découpée</translation>
    </message>
    <message>
        <source>Destination File</source>
        <translation>Fichier de destination</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>There are no media files in:
</source>
        <translation>Aucun fichier multimédia dans :
</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>: the file does not exist</source>
        <translation> : le fichier n&apos;existe pas</translation>
    </message>
    <message>
        <source>: a folder, not a file</source>
        <translation> : un dossier, pas un fichier</translation>
    </message>
    <message>
        <source>not a media file</source>
        <translation>pas un fichier multimédia</translation>
    </message>
    <message>
        <source>These files were not added:
</source>
        <translation>Ces fichiers n&apos;ont pas été ajoutés :
</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Fichier introuvable</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>The size each file is expected to come to</source>
        <translation>La taille prévue de chaque fichier</translation>
    </message>
    <message>
        <source>Written: %1</source>
        <translation>Écrit : %1</translation>
    </message>
    <message>
        <source>Converted: %1</source>
        <translation>Converti : %1</translation>
    </message>
</context>
<context>
    <name>TOptionBuilder</name>
    <message>
        <source>Error output Video Size.Use the default size 320x240?</source>
        <translation>Taille vidéo de sortie erronée. Utiliser la taille par défaut 320x240 ?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
</context>
<context>
    <name>TOptionPanel</name>
    <message>
        <source>Frame Size:</source>
        <translation>Taille d&apos;image :</translation>
    </message>
    <message>
        <source>Encoder:</source>
        <translation>Encodeur :</translation>
    </message>
    <message>
        <source>BitRate (Kbps):</source>
        <translation>Débit (kbit/s) :</translation>
    </message>
    <message>
        <source>FrameRate (Fps):</source>
        <translation>Images/s (fps) :</translation>
    </message>
    <message>
        <source>Zoom:</source>
        <translation>Zoom :</translation>
    </message>
    <message>
        <source>SampleRate (Hz):</source>
        <translation>Fréq. (Hz) :</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>Canaux :</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>Volume :</translation>
    </message>
    <message>
        <source>Frame Size is not a valid value!</source>
        <translation>La taille d&apos;image n&apos;est pas une valeur valide !</translation>
    </message>
    <message>
        <source>Frame Size must be a multiple of 2.
The correct value:</source>
        <translation>La taille d&apos;image doit être un multiple de 2.
La valeur correcte :</translation>
    </message>
    <message>
        <source>Input Error!</source>
        <translation>Erreur de saisie !</translation>
    </message>
    <message>
        <source>Video BitRate is not a valid value!</source>
        <translation>Le débit vidéo n&apos;est pas une valeur valide !</translation>
    </message>
    <message>
        <source>Audio SampleRate is not a valid value!</source>
        <translation>La fréquence d&apos;échantillonnage audio n&apos;est pas une valeur valide !</translation>
    </message>
    <message>
        <source>Audio BitRate is not a valid value!</source>
        <translation>Le débit audio n&apos;est pas une valeur valide !</translation>
    </message>
    <message>
        <source>Please enter numerical.</source>
        <translation>Veuillez saisir un nombre.</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Débit :</translation>
    </message>
    <message>
        <source>Quality or file size</source>
        <translation>Qualité ou taille du fichier</translation>
    </message>
    <message>
        <source>Whole batch</source>
        <translation>Tout le lot</translation>
    </message>
    <message>
        <source>Frame size</source>
        <translation>Taille d&apos;image</translation>
    </message>
    <message>
        <source>Video encoder</source>
        <translation>Encodeur vidéo</translation>
    </message>
    <message>
        <source>Video bit rate</source>
        <translation>Débit vidéo</translation>
    </message>
    <message>
        <source>Frame rate</source>
        <translation>Images par seconde</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Débit</translation>
    </message>
    <message>
        <source>Sample rate</source>
        <translation>Fréquence d&apos;échantillonnage</translation>
    </message>
    <message>
        <source>Audio encoder</source>
        <translation>Encodeur audio</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Canaux</translation>
    </message>
    <message>
        <source>Audio bit rate</source>
        <translation>Débit audio</translation>
    </message>
    <message>
        <source>Audio volume</source>
        <translation>Volume audio</translation>
    </message>
</context>
<context>
    <name>TPreviewBox</name>
    <message>
        <source>Cannot play this file:
</source>
        <translation>Impossible de lire ce fichier :
</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
</context>
<context>
    <name>TRateModePanel</name>
    <message>
        <source>Bit rate</source>
        <translation>Débit</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualité</translation>
    </message>
    <message>
        <source>File size</source>
        <translation>Taille du fichier</translation>
    </message>
    <message>
        <source>Size of each output file, such as 25 (MB), 700M, 4.7G or 1.5GiB</source>
        <translation>Taille de chaque fichier de sortie, par exemple 25 (Mo), 700M, 4.7G ou 1.5GiB</translation>
    </message>
    <message>
        <source>Quality from %1 (best) to %2 (smallest); %3 is the encoder&apos;s usual</source>
        <translation>Qualité de %1 (meilleure) à %2 (plus petit fichier) ; %3 est la valeur habituelle de l&apos;encodeur</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a file size. Type megabytes (25) or a size with its unit (700M, 4.7G, 1.5GiB).</source>
        <translation>« %1 » n&apos;est pas une taille de fichier. Saisissez des mégaoctets (25) ou une taille avec son unité (700M, 4.7G, 1.5GiB).</translation>
    </message>
    <message>
        <source>The quality must be a whole number from %1 to %2.</source>
        <translation>La qualité doit être un nombre entier de %1 à %2.</translation>
    </message>
    <message>
        <source>The size is for all checked files together (one disc): it is shared among them by their length</source>
        <translation>La taille vaut pour tous les fichiers cochés ensemble (un disque) : elle est partagée entre eux selon leur durée</translation>
    </message>
    <message>
        <source>Size of all output files together, such as 700M or 4.7G</source>
        <translation>Taille de tous les fichiers de sortie ensemble, par exemple 700M ou 4.7G</translation>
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
        <translation>Taille prévue aux débits du profil</translation>
    </message>
    <message>
        <source>The file is fitted under this size</source>
        <translation>Le fichier est ajusté pour rester sous cette taille</translation>
    </message>
    <message>
        <source>The source was not read since the list was restored; add the file again for an estimate.</source>
        <translation>La source n&apos;a pas été lue depuis la restauration de la liste ; ajoutez à nouveau le fichier pour obtenir une estimation.</translation>
    </message>
    <message>
        <source>The profile takes nothing from this source.</source>
        <translation>Le profil ne prend rien de cette source.</translation>
    </message>
    <message>
        <source>The length of the source is unknown.</source>
        <translation>La durée de la source est inconnue.</translation>
    </message>
    <message>
        <source>In the quality mode the size follows the pictures; there is no bit rate to count on.</source>
        <translation>En mode qualité, la taille dépend des images ; il n&apos;y a pas de débit sur lequel compter.</translation>
    </message>
    <message>
        <source>The video encoder keeps to no bit rate.</source>
        <translation>L&apos;encodeur vidéo ne respecte aucun débit.</translation>
    </message>
    <message>
        <source>The video&apos;s bit rate is that of the source, which is unknown.</source>
        <translation>Le débit vidéo est celui de la source, qui est inconnu.</translation>
    </message>
    <message>
        <source>The sound has no fixed bit rate (lossless, or left to the encoder).</source>
        <translation>Le son n&apos;a pas de débit fixe (sans perte, ou laissé à l&apos;encodeur).</translation>
    </message>
</context>
<context>
    <name>TSnapshot</name>
    <message>
        <source>Cannot create file &quot;%1&quot;</source>
        <translation>Impossible de créer le fichier « %1 »</translation>
    </message>
</context>
<context>
    <name>TThemeManager</name>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Gris</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Light blue</source>
        <translation>Bleu clair</translation>
    </message>
</context>
<context>
    <name>TUpdatePrompt</name>
    <message>
        <source>Do you want to upgrade to %1 now?</source>
        <translation>Voulez-vous passer à %1 maintenant ?</translation>
    </message>
    <message>
        <source>Warning - New Version Available for Download.</source>
        <translation>Avertissement – Nouvelle version disponible au téléchargement.</translation>
    </message>
</context>
<context>
    <name>TWatermarkPicture</name>
    <message>
        <source>Cannot load the picture &quot;%1&quot;: %2</source>
        <translation>Impossible de charger l&apos;image « %1 » : %2</translation>
    </message>
    <message>
        <source>no file name</source>
        <translation>aucun nom de fichier</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>c&apos;est un dossier</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is not a picture that can be read</source>
        <translation>ce n&apos;est pas une image lisible</translation>
    </message>
    <message>
        <source>it is too large (%1 x %2 pixels; at most %3 pixels)</source>
        <translation>elle est trop grande (%1 x %2 pixels ; au plus %3 pixels)</translation>
    </message>
    <message>
        <source>Picture files (%1);;All files (*)</source>
        <translation>Fichiers image (%1);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>mémoire insuffisante</translation>
    </message>
</context>
<context>
    <name>TfmDirectory</name>
    <message>
        <source>Brows</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>Please select an output directory:</source>
        <translation>Veuillez choisir un dossier de sortie :</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>&amp;New folder</source>
        <translation>&amp;Nouveau dossier</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Cannot create the folder &quot;%1&quot;.</source>
        <translation>Impossible de créer le dossier « %1 ».</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist. &quot;New folder&quot; makes it.</source>
        <translation>Le dossier « %1 » n&apos;existe pas. « Nouveau dossier » le crée.</translation>
    </message>
    <message>
        <source>Output folder cannot be located in CD-ROM.Please select another folder.</source>
        <translation>Le dossier de sortie ne peut pas se trouver sur un CD-ROM. Veuillez choisir un autre dossier.</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Dossiers</translation>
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
        <translation>À propos</translation>
    </message>
</context>
<context>
    <name>TfrmChooseFolder</name>
    <message>
        <source>Choose Folder</source>
        <translation>Choisir un dossier</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>&amp;Choisir</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Dossiers</translation>
    </message>
</context>
<context>
    <name>TfrmCrop</name>
    <message>
        <source>Crop</source>
        <translation>Recadrer</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Plein écran</translation>
    </message>
    <message>
        <source>Letterbox</source>
        <translation>Bandes noires</translation>
    </message>
    <message>
        <source>Crop Size</source>
        <translation>Recadrage</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>À zéro</translation>
    </message>
    <message>
        <source>Source File:</source>
        <translation>Source :</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Pos. :</translation>
    </message>
    <message>
        <source>Length:</source>
        <translation>Durée :</translation>
    </message>
    <message>
        <source>play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>Par &amp;défaut</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>%1 Second</source>
        <translation>%1 secondes</translation>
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
        <translation>Informations sur le fichier</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>Nom du fichier :</translation>
    </message>
    <message>
        <source>Duration:</source>
        <translation>Durée :</translation>
    </message>
    <message>
        <source>Video </source>
        <translation>Vidéo </translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format :</translation>
    </message>
    <message>
        <source>Resloution:</source>
        <translation>Résolution :</translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation>Images/s :</translation>
    </message>
    <message>
        <source>Total Frame:</source>
        <translation>Nombre d&apos;images :</translation>
    </message>
    <message>
        <source>Bit Rate:</source>
        <translation>Débit :</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Sample Rate:</source>
        <translation>Échantillonnage :</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>Canaux :</translation>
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
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>A&amp;jouter</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Vider</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Lancer</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>Cro&amp;p</source>
        <translation>&amp;Recadrer</translation>
    </message>
    <message>
        <source>&amp;Trim</source>
        <translation>&amp;Découper</translation>
    </message>
    <message>
        <source>&amp;Video Effect &amp;&amp; Water Mark</source>
        <translation>&amp;Effets vidéo &amp;&amp; filigrane</translation>
    </message>
    <message>
        <source>&amp;Check All</source>
        <translation>&amp;Tout cocher</translation>
    </message>
    <message>
        <source>&amp;Uncheck All</source>
        <translation>Tout déc&amp;ocher</translation>
    </message>
    <message>
        <source>&amp;Reverse Check</source>
        <translation>&amp;Inverser les coches</translation>
    </message>
    <message>
        <source>C&amp;heck</source>
        <translation>&amp;Cocher</translation>
    </message>
    <message>
        <source>U&amp;ncheck</source>
        <translation>D&amp;écocher</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Outils</translation>
    </message>
    <message>
        <source>&amp;Preference</source>
        <translation>&amp;Préférences</translation>
    </message>
    <message>
        <source>&amp;Skin</source>
        <translation>&amp;Thème</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Web Site</source>
        <translation>Site &amp;web</translation>
    </message>
    <message>
        <source>&amp;Support and Contact</source>
        <translation>Assistance et &amp;contact</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>Related Software</source>
        <translation>Logiciels associés</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Vider</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Lancer</translation>
    </message>
    <message>
        <source>Video Infomation</source>
        <translation>Informations vidéo</translation>
    </message>
    <message>
        <source>E&amp;dit</source>
        <translation>&amp;Modifier</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>capture image</source>
        <translation>Capturer l&apos;image</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Muet</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>Volume :</translation>
    </message>
    <message>
        <source>Output Format:</source>
        <translation>Format :</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Output Directory:</source>
        <translation>Destination :</translation>
    </message>
    <message>
        <source>Brows</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Video Options</source>
        <translation>Options vidéo</translation>
    </message>
    <message>
        <source>Audio Options</source>
        <translation>Options audio</translation>
    </message>
    <message>
        <source>Do you really want to exit?</source>
        <translation>Voulez-vous vraiment quitter ?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>Files to convert</source>
        <translation>Fichiers à convertir</translation>
    </message>
    <message>
        <source>Checked files are converted by Start</source>
        <translation>Les fichiers cochés sont convertis par Lancer</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Space plays or pauses; the arrow and page keys seek</source>
        <translation>Espace lance ou met en pause ; les flèches et les touches Page se déplacent</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>Capture image</source>
        <translation>Capturer l&apos;image</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Output format</source>
        <translation>Format de sortie</translation>
    </message>
    <message>
        <source>Choose output format</source>
        <translation>Choisir le format de sortie</translation>
    </message>
    <message>
        <source>Output formats</source>
        <translation>Formats de sortie</translation>
    </message>
    <message>
        <source>Output directory</source>
        <translation>Dossier de sortie</translation>
    </message>
</context>
<context>
    <name>TfrmOpenFiles</name>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>Regarder dans :</translation>
    </message>
    <message>
        <source>Parent folder</source>
        <translation>Dossier parent</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>&amp;Nom du fichier :</translation>
    </message>
    <message>
        <source>Add &amp;folder</source>
        <translation>Ajouter un &amp;dossier</translation>
    </message>
    <message>
        <source>Add the media files in the selected folder, or in the folder shown</source>
        <translation>Ajoute les fichiers multimédias du dossier sélectionné, ou du dossier affiché</translation>
    </message>
    <message>
        <source>Files of type:</source>
        <translation>Type de fichier :</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Ouvrir</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Look in</source>
        <translation>Regarder dans</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>Files of type</source>
        <translation>Type de fichiers</translation>
    </message>
</context>
<context>
    <name>TfrmPreference</name>
    <message>
        <source>Preference</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>Snapshot folder:</source>
        <translation>Dossier :</translation>
    </message>
    <message>
        <source>&amp;Brows</source>
        <translation>&amp;Parcourir</translation>
    </message>
    <message>
        <source>Snapshot size:</source>
        <translation>Taille de capture :</translation>
    </message>
    <message>
        <source>Small Size</source>
        <translation>Petite taille</translation>
    </message>
    <message>
        <source>Full Size</source>
        <translation>Taille réelle</translation>
    </message>
    <message>
        <source>Snapshot format:</source>
        <translation>Format de capture :</translation>
    </message>
    <message>
        <source>Jpg Compression Quality:</source>
        <translation>Qualité JPG :</translation>
    </message>
    <message>
        <source>(The higher the value, the better the image quality.)</source>
        <translation>(Plus la valeur est élevée, meilleure est la qualité d&apos;image.)</translation>
    </message>
    <message>
        <source>Work priority</source>
        <translation>Priorité de travail</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>Basse</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Très basse</translation>
    </message>
    <message>
        <source>&amp;Audio language:</source>
        <translation>&amp;Langue audio :</translation>
    </message>
    <message>
        <source>Audio language</source>
        <translation>Langue audio</translation>
    </message>
    <message>
        <source>The sound track to convert when a file has several: language codes of two or three letters, in order of preference, e.g. &quot;eng&quot; or &quot;ger,eng&quot;. Empty: the file&apos;s default track.</source>
        <translation>La piste son à convertir quand un fichier en contient plusieurs : codes de langue de deux ou trois lettres, par ordre de préférence, p. ex. « eng » ou « ger,eng ». Vide : la piste par défaut du fichier.</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>Par &amp;défaut</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Use codes like eng or ger,eng</source>
        <translation>Utilisez des codes comme eng ou ger,eng</translation>
    </message>
    <message>
        <source>e.g. eng or ger,eng</source>
        <translation>p. ex. eng ou ger,eng</translation>
    </message>
    <message>
        <source>Jpg Compression Quality</source>
        <translation>Qualité de compression JPG</translation>
    </message>
    <message>
        <source>Check for &amp;updates at start</source>
        <translation>Rechercher les mises à jo&amp;ur au démarrage</translation>
    </message>
    <message>
        <source>O&amp;pen</source>
        <translation>Ou&amp;vrir</translation>
    </message>
</context>
<context>
    <name>TfrmProgress</name>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>Save snapshot picture</source>
        <translation>Enregistrer une capture</translation>
    </message>
    <message>
        <source>Current Time:</source>
        <translation>Position :</translation>
    </message>
    <message>
        <source>Length:</source>
        <translation>Durée :</translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation>Taille :</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>Progrès :</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Fichier :</translation>
    </message>
    <message>
        <source>Shut down computer after conversion</source>
        <translation>Éteindre l&apos;ordinateur après la conversion</translation>
    </message>
    <message>
        <source>Open the output folder after conversion</source>
        <translation>Ouvrir le dossier de sortie après la conversion</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source> Second</source>
        <translation> secondes</translation>
    </message>
    <message>
        <source> kb</source>
        <translation> Ko</translation>
    </message>
    <message>
        <source>No snapshot picture was saved: the settings ask for none. Turn on a size and a format (BMP or JPEG) in Tools &gt; Preference.</source>
        <translation>Aucune capture n&apos;a été enregistrée : les réglages n&apos;en demandent aucune. Activez une taille et un format (BMP ou JPEG) dans Outils &gt; Préférences.</translation>
    </message>
    <message>
        <source>News</source>
        <translation>Actualités</translation>
    </message>
    <message>
        <source>File progress</source>
        <translation>Progression du fichier</translation>
    </message>
    <message>
        <source>Whole batch</source>
        <translation>Tout le lot</translation>
    </message>
    <message>
        <source>Batch: %p%</source>
        <translation>Lot : %p %</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>encore %1</translation>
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
        <translation>Découper</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Réinitialiser</translation>
    </message>
    <message>
        <source>(HH:MM:SS)</source>
        <translation>(HH:MM:SS)</translation>
    </message>
    <message>
        <source>Set Start Time:</source>
        <translation>Heure de début :</translation>
    </message>
    <message>
        <source>Set End Time:</source>
        <translation>Heure de fin :</translation>
    </message>
    <message>
        <source>Trim Length:</source>
        <translation>Durée découpée :</translation>
    </message>
    <message>
        <source>Source Name:</source>
        <translation>Nom de la source :</translation>
    </message>
    <message>
        <source>play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>Par &amp;défaut</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Time:    </source>
        <translation>Temps :    </translation>
    </message>
    <message>
        <source>Duration:    </source>
        <translation>Durée :    </translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>The part between the marks is kept</source>
        <translation>La partie entre les repères est conservée</translation>
    </message>
    <message>
        <source>Set start time</source>
        <translation>Fixer le début</translation>
    </message>
    <message>
        <source>Set end time</source>
        <translation>Fixer la fin</translation>
    </message>
</context>
<context>
    <name>TfrmWaterMark</name>
    <message>
        <source>Black</source>
        <translation>Noir</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Marron</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Olive</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Bleu marine</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Sarcelle</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Gris</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Argent</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Citron vert</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Bleu</translation>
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
        <translation>Blanc</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Filigrane</translation>
    </message>
    <message>
        <source>Add Text</source>
        <translation>Ajouter du texte</translation>
    </message>
    <message>
        <source>Add Image</source>
        <translation>Ajouter une image</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Effet</translation>
    </message>
    <message>
        <source>Source Preview</source>
        <translation>Aperçu de la source</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Duration:    </source>
        <translation>Durée :    </translation>
    </message>
    <message>
        <source>Time:    </source>
        <translation>Temps :    </translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Gras</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italique</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Souligné</translation>
    </message>
    <message>
        <source>StrikeOut</source>
        <translation>Barré</translation>
    </message>
    <message>
        <source>Clear Text</source>
        <translation>Effacer le texte</translation>
    </message>
    <message>
        <source>Horizontal Position:</source>
        <translation>Position horizontale :</translation>
    </message>
    <message>
        <source>Vertical Position:</source>
        <translation>Position verticale :</translation>
    </message>
    <message>
        <source>&amp;Brows</source>
        <translation>&amp;Parcourir</translation>
    </message>
    <message>
        <source>Transparent style 1</source>
        <translation>Style transparent 1</translation>
    </message>
    <message>
        <source>Transparent style 2</source>
        <translation>Style transparent 2</translation>
    </message>
    <message>
        <source>Clear Image</source>
        <translation>Effacer l&apos;image</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>Transparence :</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>Luminosité :</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>Contraste :</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>Saturation :</translation>
    </message>
    <message>
        <source>Exposure:</source>
        <translation>Exposition :</translation>
    </message>
    <message>
        <source>Process  Added Text</source>
        <translation>Traiter le texte ajouté</translation>
    </message>
    <message>
        <source>Process  Added Image</source>
        <translation>Traiter l&apos;image ajoutée</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Water Mark  </source>
        <translation>Filigrane  </translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be used: %2.</source>
        <translation>« %1 » ne peut pas être utilisé : %2.</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Police</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Taille de police</translation>
    </message>
    <message>
        <source>Text colour</source>
        <translation>Couleur du texte</translation>
    </message>
    <message>
        <source>Text horizontal position</source>
        <translation>Position horizontale du texte</translation>
    </message>
    <message>
        <source>Text vertical position</source>
        <translation>Position verticale du texte</translation>
    </message>
    <message>
        <source>Picture file</source>
        <translation>Fichier image</translation>
    </message>
    <message>
        <source>Picture horizontal position</source>
        <translation>Position horizontale de l&apos;image</translation>
    </message>
    <message>
        <source>Picture vertical position</source>
        <translation>Position verticale de l&apos;image</translation>
    </message>
    <message>
        <source>Picture opacity</source>
        <translation>Opacité de l&apos;image</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Pages</translation>
    </message>
</context>
</TS>
