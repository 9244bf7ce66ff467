<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Quillory</name>
    <message>
        <source>更多信息请运行“quillory --help”。
</source>
        <translation>Try &apos;quillory --help&apos; for more information.
</translation>
    </message>
    <message numerus="yes">
        <source>字体列表（共有%n种字体）</source>
        <translation>
            <numerusform>Font list (%n font)</numerusform>
            <numerusform>Font list (%n fonts)</numerusform>
        </translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>单击字体查看</source>
        <translation>Click a font to see it</translation>
    </message>
    <message>
        <source>字体列表</source>
        <translation>Font list</translation>
    </message>
    <message>
        <source>自定义字符</source>
        <translation>Your text</translation>
    </message>
    <message>
        <source>。</source>
        <translation>. </translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>未设置 %1</source>
        <translation>%1 is not set</translation>
    </message>
    <message>
        <source>没有 X11 显示，%1</source>
        <translation>no X11 display, %1</translation>
    </message>
    <message>
        <source>没有 Wayland 合成器，%1</source>
        <translation>no Wayland compositor, %1</translation>
    </message>
    <message>
        <source>未安装 Qt 平台插件“%1”</source>
        <translation>the Qt platform plugin &quot;%1&quot; is not installed</translation>
    </message>
    <message>
        <source>Qt 平台插件“%1”已安装，但无法加载</source>
        <translation>the Qt platform plugin &quot;%1&quot; is installed but could not be loaded</translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>；可用的插件：%1</source>
        <translation>; available: %1</translation>
    </message>
    <message>
        <source>；并且</source>
        <translation>; and </translation>
    </message>
    <message>
        <source>无法打开显示（%1）；请在图形会话中启动</source>
        <translation>cannot open a display (%1); start it from a graphical session</translation>
    </message>
    <message>
        <source>未给出原因</source>
        <translation>no reason given</translation>
    </message>
    <message>
        <source>Qt 无法启动：%1</source>
        <translation>Qt could not start: %1</translation>
    </message>
    <message>
        <source>quillory：%1。
</source>
        <translation>quillory: %1.
</translation>
    </message>
    <message>
        <source>还原(&amp;R)</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>移动(&amp;M)</source>
        <translation>&amp;Move</translation>
    </message>
    <message>
        <source>大小(&amp;S)</source>
        <translation>&amp;Size</translation>
    </message>
    <message>
        <source>最小化(&amp;N)</source>
        <translation>Mi&amp;nimize</translation>
    </message>
    <message>
        <source>最大化(&amp;X)</source>
        <translation>Ma&amp;ximize</translation>
    </message>
    <message>
        <source>关闭(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>用法：quillory [文件...] | --help | --version
</source>
        <translation>Usage: quillory [FILE...] | --help | --version
</translation>
    </message>
    <message>
        <source>
Quillory 是一个字体查看器。它打开一个窗口：列表里是本机安装的每个字体家族，
大预览框用列表中选中的字体显示一段中英文示例文字；在顶部输入框中输入字符后按
回车，预览框就改为显示这些字符。窗口只在 X11 下保持在其他窗口之上：Wayland
不允许普通程序这样做。界面使用简体中文（其他语言环境下为英文）。Quillory 不保存
任何设置。它只写一个文件，位于 $XDG_CACHE_HOME/quillory（~/.cache/quillory），
记录它对已安装字体的了解，使下次启动更快地显示窗口；该文件随时可以删除。

每个“文件”是一个字体文件（TrueType、OpenType、字体集、WOFF 或 WOFF2），不必已安装：
它的字体家族加入列表，标为未安装，第一个文件的字体立即显示；其所在行的右键菜单可以
把它安装到用户的字体文件夹。找不到或不是字体的文件会在标准错误和窗口中报告，其余
文件照常打开。拖放到窗口上的文件也这样打开。窗口打开期间，列表随字体的安装和删除
而更新。

选项：
  -h, --help       显示本帮助并退出
      --version    显示版本并退出

环境变量：
  QT_QPA_PLATFORM  Qt 平台插件：xcb（X11）或 wayland；未设置时由 Qt 选择
  DISPLAY          要打开的 X11 显示
  WAYLAND_DISPLAY  Wayland 合成器的套接字，位于 XDG_RUNTIME_DIR 中

退出状态：0；选项错误或无法打开显示时为 2；无法打开的文件不改变它。
</source>
        <translation>
Quillory is a font viewer. It opens one window: every font family installed on the
machine in a list, and a large preview of a sample text, Latin and Chinese, in the
family picked from the list; characters typed into the entry at the top, then Enter,
are previewed instead. The window keeps itself above other windows on X11 only:
Wayland gives ordinary clients no way to do that. The interface is in simplified
Chinese under a Chinese locale, in English under others. Quillory keeps no settings.
Besides fonts it is asked to install, the one file it writes, under
$XDG_CACHE_HOME/quillory (~/.cache/quillory), holds what it found about the installed
fonts, so that the next start shows the window sooner; it may be deleted at any time.

Each FILE is a font file (TrueType, OpenType, a collection, WOFF or WOFF2) that need
not be installed: its family joins the list, marked as not installed, and the first
one is shown at once; its row&apos;s context menu can install it into the user&apos;s font
folder. A FILE that is missing or no font is reported on stderr and in the window,
and the others open. Files dropped on the window open the same way. The list follows
fonts installed or removed while the window is open.

Options:
  -h, --help       print this text and exit
      --version    print the version and exit

Environment:
  QT_QPA_PLATFORM  the Qt platform plugin: xcb (X11) or wayland; unset, Qt picks one
  DISPLAY          the X11 display to open
  WAYLAND_DISPLAY  the Wayland compositor&apos;s socket, in XDG_RUNTIME_DIR

Exit status: 0, or 2 on a wrong option or when no display can be opened; a FILE that
cannot be opened does not change it.
</translation>
    </message>
    <message>
        <source>quillory：未知选项“%1”
</source>
        <translation>quillory: unknown option &apos;%1&apos;
</translation>
    </message>
    <message>
        <source>未安装（打开的字体文件）</source>
        <translation>Not installed (an opened font file)</translation>
    </message>
    <message>
        <source>字体列表菜单</source>
        <translation>Font list menu</translation>
    </message>
    <message>
        <source>复制名称</source>
        <translation>Copy name</translation>
    </message>
    <message>
        <source>打开所在文件夹</source>
        <translation>Open containing folder</translation>
    </message>
    <message>
        <source>只显示能显示自定义字符的字体</source>
        <translation>Show only fonts that can show the custom characters</translation>
    </message>
    <message>
        <source>安装</source>
        <translation>Install</translation>
    </message>
    <message>
        <source>无法安装字体“%1”：%2</source>
        <translation>Cannot install the font &apos;%1&apos;: %2</translation>
    </message>
    <message numerus="yes">
        <source>另有 %n 个文件</source>
        <translation>
            <numerusform>and %n more file</numerusform>
            <numerusform>and %n more files</numerusform>
        </translation>
    </message>
    <message>
        <source>无法打开文件夹“%1”：找不到能显示文件夹的程序。</source>
        <translation>Cannot open the folder &apos;%1&apos;: no program to show folders could be started.</translation>
    </message>
    <message>
        <source>文件：%1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>样式：%1</source>
        <translation>Styles: %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>版本：%1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>版权：%1</source>
        <translation>Copyright: %1</translation>
    </message>
    <message>
        <source>许可：%1</source>
        <translation>Licence: %1</translation>
    </message>
    <message>
        <source>无法打开的字体文件</source>
        <translation>Font files that could not be opened</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>原因</source>
        <translation>Reason</translation>
    </message>
    <message numerus="yes">
        <source>以下 %n 个文件无法作为字体打开：</source>
        <translation>
            <numerusform>This file could not be opened as a font:</numerusform>
            <numerusform>These %n files could not be opened as fonts:</numerusform>
        </translation>
    </message>
    <message>
        <source>显示%1种，共%2种</source>
        <translation>%1 of %2 fonts</translation>
    </message>
    <message>
        <source>%1 %2–%3，默认 %4</source>
        <translation>%1 %2–%3, default %4</translation>
    </message>
    <message>
        <source>可变字体，轴：%1</source>
        <translation>Variable font, axes: %1</translation>
    </message>
    <message>
        <source>语言：%1</source>
        <translation>Languages: %1</translation>
    </message>
    <message>
        <source>样式</source>
        <translation>Styles</translation>
    </message>
    <message>
        <source>只显示书写%1的字体</source>
        <translation>Only families that write %1</translation>
    </message>
    <message>
        <source>只显示书写其他语言的字体</source>
        <translation>Only families that write another language</translation>
    </message>
    <message>
        <source>zh_CN</source>
        <translation>en</translation>
    </message>
    <message>
        <source>当前样式：%1</source>
        <translation>Style: %1</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message numerus="yes">
        <source>另有 %n 种</source>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
    <message>
        <source>未注明的版本</source>
        <translation>no version given</translation>
    </message>
    <message>
        <source>已安装同一文件：%1</source>
        <translation>The same file is installed: %1</translation>
    </message>
    <message>
        <source>已安装较新的版本：%1，位于 %2</source>
        <translation>A newer version is installed: %1 in %2</translation>
    </message>
    <message>
        <source>已安装较旧的版本：%1，位于 %2</source>
        <translation>An older version is installed: %1 in %2</translation>
    </message>
    <message>
        <source>已安装同一版本的另一文件：%1，位于 %2</source>
        <translation>Another file of the same version is installed: %1 in %2</translation>
    </message>
    <message numerus="yes">
        <source>另有 %n 个已安装的文件</source>
        <translation>
            <numerusform>and %n more installed file</numerusform>
            <numerusform>and %n more installed files</numerusform>
        </translation>
    </message>
    <message>
        <source>打开的字体文件；同名字体也已安装</source>
        <translation>Opened font file; a family of this name is installed too</translation>
    </message>
    <message>
        <source>字体文件“%1”在打开之后已被改动或移走，没有安装任何文件。请重新打开它。</source>
        <translation>The font file “%1” has changed or moved since it was opened; nothing was installed. Open it again.</translation>
    </message>
    <message>
        <source>字体“%1”已经安装：%2 与打开的文件完全相同，没有复制任何文件。</source>
        <translation>“%1” is already installed: %2 holds the same bytes as the opened file. Nothing was copied.</translation>
    </message>
    <message>
        <source>已将字体“%1”（%2）安装为 %3；原先安装的那一份（%4）仍保留在 %5。</source>
        <translation>Installed “%1” (%2) as %3; the one installed before (%4) stays in %5.</translation>
    </message>
    <message>
        <source>
窗口中的按键：
  F1               显示本帮助（Esc 或回车关闭）
  Ctrl+W, Ctrl+Q   关闭窗口
  Ctrl++, Ctrl+-   放大、缩小预览（也可按住 Ctrl 转动滚轮）
  Ctrl+0           预览恢复原始大小
  Ctrl+C           在列表中复制选中字体家族的名称
  Shift+F10        打开列表的右键菜单（也可用菜单键）
  Alt+Space        打开窗口菜单
</source>
        <translation>
Keys in the window:
  F1               show this text (Escape or Enter closes it)
  Ctrl+W, Ctrl+Q   close the window
  Ctrl++, Ctrl+-   make the preview larger or smaller (or Ctrl+wheel)
  Ctrl+0           show the preview at its original size
  Ctrl+C           in the list, copy the picked family&apos;s name
  Shift+F10        open the list&apos;s context menu (or the Menu key)
  Alt+Space        open the window menu
</translation>
    </message>
    <message>
        <source>Quillory 帮助</source>
        <translation>Quillory Help</translation>
    </message>
    <message>
        <source>读取字体用时较长，读完后列出。</source>
        <translation>Reading the fonts is taking long: the list fills once they are read.</translation>
    </message>
    <message>
        <source>正在等待：%1</source>
        <translation>Waiting on: %1</translation>
    </message>
    <message>
        <source>%1 磅</source>
        <translation>%1 pt</translation>
    </message>
    <message>
        <source>放大预览(&amp;I)</source>
        <translation>Preview Zoom &amp;In</translation>
    </message>
    <message>
        <source>缩小预览(&amp;O)</source>
        <translation>Preview Zoom &amp;Out</translation>
    </message>
    <message>
        <source>预览原始大小(&amp;A)</source>
        <translation>Preview &amp;Actual Size</translation>
    </message>
</context>
</TS>
