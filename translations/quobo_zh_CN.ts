<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>FileInfoText</name>
    <message>
        <source> Second</source>
        <translation> 秒</translation>
    </message>
    <message>
        <source>, Rotation: %1</source>
        <translation>，旋转：%1</translation>
    </message>
    <message>
        <source>, Mirrored</source>
        <translation>，镜像</translation>
    </message>
</context>
<context>
    <name>OptionBuilder</name>
    <message>
        <source>&apos;%1&apos; is not a file size (such as 25M or 4.7G)</source>
        <translation>“%1”不是文件大小（例如 25M 或 4.7G）</translation>
    </message>
</context>
<context>
    <name>OptionRules</name>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Letterbox</source>
        <translation>信箱模式</translation>
    </message>
    <message>
        <source>Pan and Scan</source>
        <translation>平移扫描</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Letter Box</source>
        <translation>信箱模式</translation>
    </message>
</context>
<context>
    <name>ProgressText</name>
    <message>
        <source>N/A</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>The source ended at %1 of its %2</source>
        <translation>源文件在 %1 处结束（共 %2）</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Video picture</source>
        <translation>视频画面</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Cannot create output directory:%1.It will create default directory %2!</source>
        <translation>无法创建输出目录 %1。将创建默认目录 %2！</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>SizeTarget</name>
    <message>
        <source>No file size is set.</source>
        <translation>未设置文件大小。</translation>
    </message>
    <message>
        <source>The length of the source is unknown, so no bit rate gives a file size.</source>
        <translation>源文件时长未知，无法由比特率得出文件大小。</translation>
    </message>
    <message>
        <source>The sound alone needs %1 at %2 kbit/s, more than the limit of %3. Choose a lower sound bit rate or a larger size.</source>
        <translation>仅音频在 %2 kbit/s 下就需要 %1，超过了 %3 的上限。请选择更低的音频比特率或更大的文件大小。</translation>
    </message>
    <message>
        <source>%1 leaves only %2 kbit/s for the picture over %3 s; at least %4 kbit/s are needed. Choose a larger size, a lower sound bit rate or a shorter part.</source>
        <translation>%1 在 %3 秒内只给画面留下 %2 kbit/s，至少需要 %4 kbit/s。请选择更大的文件大小、更低的音频比特率或更短的片段。</translation>
    </message>
    <message>
        <source>No encode of %1 came under the limit of %2 (the smallest was %3); nothing was kept.</source>
        <translation>%1 的所有编码都未低于 %2 的上限（最小为 %3）；未保留任何文件。</translation>
    </message>
    <message>
        <source>The file is %1, under the limit of %2 by more than 5% after %3 encodes.</source>
        <translation>经过 %3 次编码后，文件为 %1，比 %2 的上限低 5% 以上。</translation>
    </message>
    <message>
        <source>an earlier encode under the limit was kept (%1)</source>
        <translation>已保留先前一次低于上限的编码结果（%1）</translation>
    </message>
    <message>
        <source>The sound of the batch&apos;s files alone needs %1 (%2 with the containers), more than the batch limit of %3. Choose a lower sound bit rate, a larger size or fewer files.</source>
        <translation>仅批处理中文件的声音就需要 %1（含容器 %2），超过了批处理上限 %3。请选择较低的音频比特率、较大的大小或较少的文件。</translation>
    </message>
    <message>
        <source>The batch limit of %1 gives %2 (%3 s) a share of %4, which leaves only %5 kbit/s for its picture; at least %6 kbit/s are needed. Choose a larger size, a lower sound bit rate or fewer or shorter files.</source>
        <translation>批处理上限 %1 分给 %2（%3 秒）的份额为 %4，其画面只剩 %5 kbit/s；至少需要 %6 kbit/s。请选择较大的大小、较低的音频比特率，或较少或较短的文件。</translation>
    </message>
    <message>
        <source>%1 leaves only %2 kbit/s for the picture over %3 s; the target&apos;s encoder takes no less than %4 kbit/s. Choose a larger size or a shorter part.</source>
        <translation>%1 在 %3 秒内只给画面留下 %2 kbit/s；目标的编码器不接受低于 %4 kbit/s。请选择较大的大小或较短的片段。</translation>
    </message>
</context>
<context>
    <name>TBatchRun</name>
    <message>
        <source>Please select a file by clicking the check box!</source>
        <translation>请勾选复选框以选择文件！</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>This file was not converted:</source>
        <translation>此文件未转换：</translation>
    </message>
    <message>
        <source>These files were not converted:</source>
        <translation>以下文件未转换：</translation>
    </message>
    <message>
        <source>

The Progress column&apos;s tooltip says why.</source>
        <translation>

将鼠标悬停在“进度”列上可查看原因。</translation>
    </message>
    <message>
        <source>1 file converted</source>
        <translation>已转换 1 个文件</translation>
    </message>
    <message>
        <source>%1 files converted</source>
        <translation>已转换 %1 个文件</translation>
    </message>
    <message>
        <source>none failed</source>
        <translation>无失败</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 个失败</translation>
    </message>
    <message>
        <source>The files cannot be made to fit the size for the whole batch:</source>
        <translation>无法使这些文件符合整批的大小：</translation>
    </message>
    <message>
        <source>The checked files have been converted already. Convert them again?</source>
        <translation>勾选的文件已经转换过。要再次转换吗？</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>已停止</translation>
    </message>
</context>
<context>
    <name>TDesktopNotifier</name>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
</context>
<context>
    <name>TEditPreview</name>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
</context>
<context>
    <name>TExceptionHandler</name>
    <message>
        <source>Unknown error</source>
        <translation>未知错误</translation>
    </message>
</context>
<context>
    <name>TFileList</name>
    <message>
        <source>Media files (%1)</source>
        <translation>媒体文件 (%1)</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>源文件</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>时长</translation>
    </message>
    <message>
        <source>Trimmed Length</source>
        <translation>剪切后时长</translation>
    </message>
    <message>
        <source>Destination File</source>
        <translation>目标文件</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>There are no media files in:
</source>
        <translation>以下位置没有媒体文件：
</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>: the file does not exist</source>
        <translation>：文件不存在</translation>
    </message>
    <message>
        <source>: a folder, not a file</source>
        <translation>：是文件夹，不是文件</translation>
    </message>
    <message>
        <source>not a media file</source>
        <translation>不是媒体文件</translation>
    </message>
    <message>
        <source>These files were not added:
</source>
        <translation>以下文件未添加：
</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>找不到文件</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>The size each file is expected to come to</source>
        <translation>每个文件的预计大小</translation>
    </message>
    <message>
        <source>Written: %1</source>
        <translation>已写入：%1</translation>
    </message>
    <message>
        <source>Converted: %1</source>
        <translation>已转换：%1</translation>
    </message>
</context>
<context>
    <name>TOptionBuilder</name>
    <message>
        <source>Error output Video Size.Use the default size 320x240?</source>
        <translation>输出视频尺寸有误。是否使用默认尺寸 320x240？</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>TOptionPanel</name>
    <message>
        <source>Frame Size:</source>
        <translation>画面尺寸：</translation>
    </message>
    <message>
        <source>Encoder:</source>
        <translation>编码器：</translation>
    </message>
    <message>
        <source>BitRate (Kbps):</source>
        <translation>比特率 (kbps)：</translation>
    </message>
    <message>
        <source>FrameRate (Fps):</source>
        <translation>帧率 (fps)：</translation>
    </message>
    <message>
        <source>Zoom:</source>
        <translation>缩放：</translation>
    </message>
    <message>
        <source>SampleRate (Hz):</source>
        <translation>采样率 (Hz)：</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>声道：</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>音量：</translation>
    </message>
    <message>
        <source>Frame Size is not a valid value!</source>
        <translation>画面尺寸不是有效值！</translation>
    </message>
    <message>
        <source>Frame Size must be a multiple of 2.
The correct value:</source>
        <translation>画面尺寸必须是 2 的倍数。
正确的值：</translation>
    </message>
    <message>
        <source>Input Error!</source>
        <translation>输入错误！</translation>
    </message>
    <message>
        <source>Video BitRate is not a valid value!</source>
        <translation>视频比特率不是有效值！</translation>
    </message>
    <message>
        <source>Audio SampleRate is not a valid value!</source>
        <translation>音频采样率不是有效值！</translation>
    </message>
    <message>
        <source>Audio BitRate is not a valid value!</source>
        <translation>音频比特率不是有效值！</translation>
    </message>
    <message>
        <source>Please enter numerical.</source>
        <translation>请输入数字。</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>码率：</translation>
    </message>
    <message>
        <source>Quality or file size</source>
        <translation>质量或文件大小</translation>
    </message>
    <message>
        <source>Whole batch</source>
        <translation>整批</translation>
    </message>
    <message>
        <source>Frame size</source>
        <translation>画面尺寸</translation>
    </message>
    <message>
        <source>Video encoder</source>
        <translation>视频编码器</translation>
    </message>
    <message>
        <source>Video bit rate</source>
        <translation>视频比特率</translation>
    </message>
    <message>
        <source>Frame rate</source>
        <translation>帧率</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>码率</translation>
    </message>
    <message>
        <source>Sample rate</source>
        <translation>采样率</translation>
    </message>
    <message>
        <source>Audio encoder</source>
        <translation>音频编码器</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>声道</translation>
    </message>
    <message>
        <source>Audio bit rate</source>
        <translation>音频比特率</translation>
    </message>
    <message>
        <source>Audio volume</source>
        <translation>音频音量</translation>
    </message>
</context>
<context>
    <name>TPreviewBox</name>
    <message>
        <source>Cannot play this file:
</source>
        <translation>无法播放此文件：
</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
</context>
<context>
    <name>TRateModePanel</name>
    <message>
        <source>Bit rate</source>
        <translation>比特率</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>质量</translation>
    </message>
    <message>
        <source>File size</source>
        <translation>文件大小</translation>
    </message>
    <message>
        <source>Size of each output file, such as 25 (MB), 700M, 4.7G or 1.5GiB</source>
        <translation>每个输出文件的大小，例如 25（MB）、700M、4.7G 或 1.5GiB</translation>
    </message>
    <message>
        <source>Quality from %1 (best) to %2 (smallest); %3 is the encoder&apos;s usual</source>
        <translation>质量范围从 %1（最好）到 %2（最小文件）；编码器常用值为 %3</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a file size. Type megabytes (25) or a size with its unit (700M, 4.7G, 1.5GiB).</source>
        <translation>“%1”不是文件大小。请输入兆字节数（25）或带单位的大小（700M、4.7G、1.5GiB）。</translation>
    </message>
    <message>
        <source>The quality must be a whole number from %1 to %2.</source>
        <translation>质量必须是 %1 到 %2 之间的整数。</translation>
    </message>
    <message>
        <source>The size is for all checked files together (one disc): it is shared among them by their length</source>
        <translation>该大小是所有勾选文件的总和（一张光盘）：按各文件的时长分配</translation>
    </message>
    <message>
        <source>Size of all output files together, such as 700M or 4.7G</source>
        <translation>所有输出文件的总大小，例如 700M 或 4.7G</translation>
    </message>
</context>
<context>
    <name>TSizeEstimator</name>
    <message>
        <source>~%1</source>
        <translation>约 %1</translation>
    </message>
    <message>
        <source>≤ %1</source>
        <translation>≤ %1</translation>
    </message>
    <message>
        <source>Expected size at the profile&apos;s bit rates</source>
        <translation>按配置文件比特率的预计大小</translation>
    </message>
    <message>
        <source>The file is fitted under this size</source>
        <translation>文件将被控制在此大小以内</translation>
    </message>
    <message>
        <source>The source was not read since the list was restored; add the file again for an estimate.</source>
        <translation>列表恢复后尚未读取该源文件；请重新添加该文件以获得估计值。</translation>
    </message>
    <message>
        <source>The profile takes nothing from this source.</source>
        <translation>该配置文件不从此源文件中获取任何内容。</translation>
    </message>
    <message>
        <source>The length of the source is unknown.</source>
        <translation>源文件的时长未知。</translation>
    </message>
    <message>
        <source>In the quality mode the size follows the pictures; there is no bit rate to count on.</source>
        <translation>在质量模式下，大小取决于画面内容，没有可依据的比特率。</translation>
    </message>
    <message>
        <source>The video encoder keeps to no bit rate.</source>
        <translation>该视频编码器不遵循比特率。</translation>
    </message>
    <message>
        <source>The video&apos;s bit rate is that of the source, which is unknown.</source>
        <translation>视频比特率与源文件相同，而源文件的比特率未知。</translation>
    </message>
    <message>
        <source>The sound has no fixed bit rate (lossless, or left to the encoder).</source>
        <translation>音频没有固定比特率（无损，或由编码器决定）。</translation>
    </message>
</context>
<context>
    <name>TSnapshot</name>
    <message>
        <source>Cannot create file &quot;%1&quot;</source>
        <translation>无法创建文件“%1”</translation>
    </message>
</context>
<context>
    <name>TThemeManager</name>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>灰色</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>橙色</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>紫色</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Light blue</source>
        <translation>浅蓝色</translation>
    </message>
</context>
<context>
    <name>TUpdatePrompt</name>
    <message>
        <source>Do you want to upgrade to %1 now?</source>
        <translation>是否立即升级到 %1？</translation>
    </message>
    <message>
        <source>Warning - New Version Available for Download.</source>
        <translation>警告 - 有新版本可供下载。</translation>
    </message>
</context>
<context>
    <name>TWatermarkPicture</name>
    <message>
        <source>Cannot load the picture &quot;%1&quot;: %2</source>
        <translation>无法加载图片“%1”：%2</translation>
    </message>
    <message>
        <source>no file name</source>
        <translation>没有文件名</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>它是一个文件夹</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>它不是普通文件</translation>
    </message>
    <message>
        <source>it is not a picture that can be read</source>
        <translation>它不是可读取的图片</translation>
    </message>
    <message>
        <source>it is too large (%1 x %2 pixels; at most %3 pixels)</source>
        <translation>图片过大（%1 x %2 像素；最多 %3 像素）</translation>
    </message>
    <message>
        <source>Picture files (%1);;All files (*)</source>
        <translation>图片文件 (%1);;所有文件 (*)</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>内存不足</translation>
    </message>
</context>
<context>
    <name>TfmDirectory</name>
    <message>
        <source>Brows</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Please select an output directory:</source>
        <translation>请选择输出目录：</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>&amp;New folder</source>
        <translation>新建文件夹(&amp;N)</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Cannot create the folder &quot;%1&quot;.</source>
        <translation>无法创建文件夹“%1”。</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist. &quot;New folder&quot; makes it.</source>
        <translation>文件夹“%1”不存在。点击“新建文件夹”可创建它。</translation>
    </message>
    <message>
        <source>Output folder cannot be located in CD-ROM.Please select another folder.</source>
        <translation>输出目录不能位于光盘上。请选择其他文件夹。</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>文件夹</translation>
    </message>
</context>
<context>
    <name>TfrmAbout</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
</context>
<context>
    <name>TfrmChooseFolder</name>
    <message>
        <source>Choose Folder</source>
        <translation>选择文件夹</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>选择(&amp;C)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>文件夹</translation>
    </message>
</context>
<context>
    <name>TfrmCrop</name>
    <message>
        <source>Crop</source>
        <translation>裁剪</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Letterbox</source>
        <translation>信箱模式</translation>
    </message>
    <message>
        <source>Crop Size</source>
        <translation>裁剪尺寸</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Source File:</source>
        <translation>源文件：</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>时间：</translation>
    </message>
    <message>
        <source>Length:</source>
        <translation>时长：</translation>
    </message>
    <message>
        <source>play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>默认(&amp;D)</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>%1 Second</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
</context>
<context>
    <name>TfrmFileInfo</name>
    <message>
        <source>File infomation</source>
        <translation>文件信息</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>文件名：</translation>
    </message>
    <message>
        <source>Duration:</source>
        <translation>时长：</translation>
    </message>
    <message>
        <source>Video </source>
        <translation>视频 </translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>格式：</translation>
    </message>
    <message>
        <source>Resloution:</source>
        <translation>分辨率：</translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation>帧率：</translation>
    </message>
    <message>
        <source>Total Frame:</source>
        <translation>总帧数：</translation>
    </message>
    <message>
        <source>Bit Rate:</source>
        <translation>比特率：</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>音频</translation>
    </message>
    <message>
        <source>Sample Rate:</source>
        <translation>采样率：</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>声道：</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>确定(&amp;O)</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>添加(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>移除(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>清空(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>开始(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>退出(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>Cro&amp;p</source>
        <translation>裁剪(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Trim</source>
        <translation>剪切(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Video Effect &amp;&amp; Water Mark</source>
        <translation>视频效果和水印(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Check All</source>
        <translation>全部勾选(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Uncheck All</source>
        <translation>全部取消勾选(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Reverse Check</source>
        <translation>反向勾选(&amp;R)</translation>
    </message>
    <message>
        <source>C&amp;heck</source>
        <translation>勾选(&amp;H)</translation>
    </message>
    <message>
        <source>U&amp;ncheck</source>
        <translation>取消勾选(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>工具(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Preference</source>
        <translation>首选项(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Skin</source>
        <translation>皮肤(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Web Site</source>
        <translation>网站(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;Support and Contact</source>
        <translation>支持与联系(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>关于(&amp;A)</translation>
    </message>
    <message>
        <source>Related Software</source>
        <translation>相关软件</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Video Infomation</source>
        <translation>视频信息</translation>
    </message>
    <message>
        <source>E&amp;dit</source>
        <translation>编辑(&amp;D)</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>capture image</source>
        <translation>截图</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>静音</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>音量：</translation>
    </message>
    <message>
        <source>Output Format:</source>
        <translation>输出格式：</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Output Directory:</source>
        <translation>输出目录：</translation>
    </message>
    <message>
        <source>Brows</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Video Options</source>
        <translation>视频选项</translation>
    </message>
    <message>
        <source>Audio Options</source>
        <translation>音频选项</translation>
    </message>
    <message>
        <source>Do you really want to exit?</source>
        <translation>确定要退出吗？</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>System</source>
        <translation>系统</translation>
    </message>
    <message>
        <source>Files to convert</source>
        <translation>待转换的文件</translation>
    </message>
    <message>
        <source>Checked files are converted by Start</source>
        <translation>点击“开始”会转换勾选的文件</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Space plays or pauses; the arrow and page keys seek</source>
        <translation>空格键播放或暂停；方向键和翻页键跳转</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Capture image</source>
        <translation>截取图像</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>音量</translation>
    </message>
    <message>
        <source>Output format</source>
        <translation>输出格式</translation>
    </message>
    <message>
        <source>Choose output format</source>
        <translation>选择输出格式</translation>
    </message>
    <message>
        <source>Output formats</source>
        <translation>输出格式列表</translation>
    </message>
    <message>
        <source>Output directory</source>
        <translation>输出文件夹</translation>
    </message>
</context>
<context>
    <name>TfrmOpenFiles</name>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>查找范围：</translation>
    </message>
    <message>
        <source>Parent folder</source>
        <translation>上级文件夹</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>文件名(&amp;N)：</translation>
    </message>
    <message>
        <source>Add &amp;folder</source>
        <translation>添加文件夹(&amp;F)</translation>
    </message>
    <message>
        <source>Add the media files in the selected folder, or in the folder shown</source>
        <translation>添加所选文件夹（或当前显示的文件夹）中的媒体文件</translation>
    </message>
    <message>
        <source>Files of type:</source>
        <translation>文件类型：</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>打开(&amp;O)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Look in</source>
        <translation>查找范围</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Files of type</source>
        <translation>文件类型</translation>
    </message>
</context>
<context>
    <name>TfrmPreference</name>
    <message>
        <source>Preference</source>
        <translation>首选项</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>快照</translation>
    </message>
    <message>
        <source>Snapshot folder:</source>
        <translation>快照文件夹：</translation>
    </message>
    <message>
        <source>&amp;Brows</source>
        <translation>浏览(&amp;B)</translation>
    </message>
    <message>
        <source>Snapshot size:</source>
        <translation>快照尺寸：</translation>
    </message>
    <message>
        <source>Small Size</source>
        <translation>小尺寸</translation>
    </message>
    <message>
        <source>Full Size</source>
        <translation>原始尺寸</translation>
    </message>
    <message>
        <source>Snapshot format:</source>
        <translation>快照格式：</translation>
    </message>
    <message>
        <source>Jpg Compression Quality:</source>
        <translation>JPG 压缩质量：</translation>
    </message>
    <message>
        <source>(The higher the value, the better the image quality.)</source>
        <translation>（数值越高，图像质量越好。）</translation>
    </message>
    <message>
        <source>Work priority</source>
        <translation>工作优先级</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>较低</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>&amp;Audio language:</source>
        <translation>音频语言(&amp;A)：</translation>
    </message>
    <message>
        <source>Audio language</source>
        <translation>音频语言</translation>
    </message>
    <message>
        <source>The sound track to convert when a file has several: language codes of two or three letters, in order of preference, e.g. &quot;eng&quot; or &quot;ger,eng&quot;. Empty: the file&apos;s default track.</source>
        <translation>文件有多条音轨时要转换的音轨：按优先顺序列出两个或三个字母的语言代码，例如“eng”或“ger,eng”。留空：使用文件的默认音轨。</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>默认(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>确定(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>Use codes like eng or ger,eng</source>
        <translation>请使用 eng 或 ger,eng 这样的代码</translation>
    </message>
    <message>
        <source>e.g. eng or ger,eng</source>
        <translation>例如 eng 或 ger,eng</translation>
    </message>
    <message>
        <source>Jpg Compression Quality</source>
        <translation>JPG 压缩质量</translation>
    </message>
    <message>
        <source>Check for &amp;updates at start</source>
        <translation>启动时检查更新(&amp;U)</translation>
    </message>
    <message>
        <source>O&amp;pen</source>
        <translation>打开(&amp;P)</translation>
    </message>
</context>
<context>
    <name>TfrmProgress</name>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>Save snapshot picture</source>
        <translation>保存快照图片</translation>
    </message>
    <message>
        <source>Current Time:</source>
        <translation>当前时间：</translation>
    </message>
    <message>
        <source>Length:</source>
        <translation>时长：</translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation>文件大小：</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>进度：</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>文件：</translation>
    </message>
    <message>
        <source>Shut down computer after conversion</source>
        <translation>转换完成后关机</translation>
    </message>
    <message>
        <source>Open the output folder after conversion</source>
        <translation>转换完成后打开输出文件夹</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source> Second</source>
        <translation> 秒</translation>
    </message>
    <message>
        <source> kb</source>
        <translation> KB</translation>
    </message>
    <message>
        <source>No snapshot picture was saved: the settings ask for none. Turn on a size and a format (BMP or JPEG) in Tools &gt; Preference.</source>
        <translation>未保存快照图片：设置中未选择任何快照。请在“工具 &gt; 首选项”中启用一种尺寸和一种格式（BMP 或 JPEG）。</translation>
    </message>
    <message>
        <source>News</source>
        <translation>新闻</translation>
    </message>
    <message>
        <source>File progress</source>
        <translation>文件进度</translation>
    </message>
    <message>
        <source>Whole batch</source>
        <translation>整批</translation>
    </message>
    <message>
        <source>Batch: %p%</source>
        <translation>整批：%p%</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>剩余 %1</translation>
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
        <translation>剪切</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>确定(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>重置(&amp;R)</translation>
    </message>
    <message>
        <source>(HH:MM:SS)</source>
        <translation>（时:分:秒）</translation>
    </message>
    <message>
        <source>Set Start Time:</source>
        <translation>设置开始时间：</translation>
    </message>
    <message>
        <source>Set End Time:</source>
        <translation>设置结束时间：</translation>
    </message>
    <message>
        <source>Trim Length:</source>
        <translation>剪切时长：</translation>
    </message>
    <message>
        <source>Source Name:</source>
        <translation>源文件名：</translation>
    </message>
    <message>
        <source>play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>默认(&amp;D)</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Time:    </source>
        <translation>时间：    </translation>
    </message>
    <message>
        <source>Duration:    </source>
        <translation>时长：    </translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>The part between the marks is kept</source>
        <translation>保留两个标记之间的部分</translation>
    </message>
    <message>
        <source>Set start time</source>
        <translation>设置开始时间</translation>
    </message>
    <message>
        <source>Set end time</source>
        <translation>设置结束时间</translation>
    </message>
</context>
<context>
    <name>TfrmWaterMark</name>
    <message>
        <source>Black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>栗色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>橄榄色</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>藏青色</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>紫色</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>蓝绿色</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>灰色</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>银色</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>亮绿色</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄色</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>紫红色</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>青色</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白色</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>水印</translation>
    </message>
    <message>
        <source>Add Text</source>
        <translation>添加文字</translation>
    </message>
    <message>
        <source>Add Image</source>
        <translation>添加图片</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>效果</translation>
    </message>
    <message>
        <source>Source Preview</source>
        <translation>源预览</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>确定(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>Duration:    </source>
        <translation>时长：    </translation>
    </message>
    <message>
        <source>Time:    </source>
        <translation>时间：    </translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>粗体</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>斜体</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>下划线</translation>
    </message>
    <message>
        <source>StrikeOut</source>
        <translation>删除线</translation>
    </message>
    <message>
        <source>Clear Text</source>
        <translation>清除文字</translation>
    </message>
    <message>
        <source>Horizontal Position:</source>
        <translation>水平位置：</translation>
    </message>
    <message>
        <source>Vertical Position:</source>
        <translation>垂直位置：</translation>
    </message>
    <message>
        <source>&amp;Brows</source>
        <translation>浏览(&amp;B)</translation>
    </message>
    <message>
        <source>Transparent style 1</source>
        <translation>透明样式 1</translation>
    </message>
    <message>
        <source>Transparent style 2</source>
        <translation>透明样式 2</translation>
    </message>
    <message>
        <source>Clear Image</source>
        <translation>清除图片</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>透明度：</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>亮度：</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>对比度：</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>饱和度：</translation>
    </message>
    <message>
        <source>Exposure:</source>
        <translation>曝光：</translation>
    </message>
    <message>
        <source>Process  Added Text</source>
        <translation>处理添加的文字</translation>
    </message>
    <message>
        <source>Process  Added Image</source>
        <translation>处理添加的图片</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Water Mark  </source>
        <translation>水印  </translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be used: %2.</source>
        <translation>无法使用“%1”：%2。</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>字号</translation>
    </message>
    <message>
        <source>Text colour</source>
        <translation>文字颜色</translation>
    </message>
    <message>
        <source>Text horizontal position</source>
        <translation>文字水平位置</translation>
    </message>
    <message>
        <source>Text vertical position</source>
        <translation>文字垂直位置</translation>
    </message>
    <message>
        <source>Picture file</source>
        <translation>图片文件</translation>
    </message>
    <message>
        <source>Picture horizontal position</source>
        <translation>图片水平位置</translation>
    </message>
    <message>
        <source>Picture vertical position</source>
        <translation>图片垂直位置</translation>
    </message>
    <message>
        <source>Picture opacity</source>
        <translation>图片不透明度</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>页面</translation>
    </message>
</context>
</TS>
