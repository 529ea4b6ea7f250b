<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Tessaly</name>
    <message>
        <source>Tessaly 无法启动，原因见标准错误输出。</source>
        <translation>Tessaly could not start; standard error says why.</translation>
    </message>
    <message>
        <source>无法从默认的声音输入录音：%1</source>
        <translation>Cannot record from the default sound input: %1</translation>
    </message>
    <message>
        <source>无法从声音输入“%1”录音：%2</source>
        <translation>Cannot record from the sound input “%1”: %2</translation>
    </message>
    <message>
        <source>托盘菜单</source>
        <translation>Tray Menu</translation>
    </message>
    <message>
        <source>隐藏</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>隐藏界面</source>
        <translation>Hide Meter</translation>
    </message>
    <message>
        <source>显示界面</source>
        <translation>Show Meter</translation>
    </message>
    <message>
        <source>全屏显示</source>
        <translation>Full Screen</translation>
    </message>
    <message>
        <source>界面置顶</source>
        <translation>Always on Top</translation>
    </message>
    <message>
        <source>鼠标穿透</source>
        <translation>Click-Through</translation>
    </message>
    <message>
        <source>显示模式</source>
        <translation>Display Mode</translation>
    </message>
    <message>
        <source>柱块式</source>
        <translation>Blocks</translation>
    </message>
    <message>
        <source>柱状式</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>飘浮式</source>
        <translation>Floating Peaks</translation>
    </message>
    <message>
        <source>设置透明度</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>不透明</source>
        <translation>Opaque</translation>
    </message>
    <message>
        <source>去背景</source>
        <translation>No Background</translation>
    </message>
    <message>
        <source>频谱条颜色</source>
        <translation>Bar Colour</translation>
    </message>
    <message>
        <source>经典白</source>
        <translation>Classic White</translation>
    </message>
    <message>
        <source>清新绿</source>
        <translation>Fresh Green</translation>
    </message>
    <message>
        <source>天空蓝</source>
        <translation>Sky Blue</translation>
    </message>
    <message>
        <source>浪漫紫</source>
        <translation>Romantic Purple</translation>
    </message>
    <message>
        <source>高雅银</source>
        <translation>Elegant Silver</translation>
    </message>
    <message>
        <source>关于软件...</source>
        <translation>About Tessaly...</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>软件信息...</source>
        <translation>About Tessaly...</translation>
    </message>
    <message>
        <source>电脑没有声卡</source>
        <translation>This computer has no sound card</translation>
    </message>
    <message>
        <source>sampleRate不在1KHz~200kHz</source>
        <translation>sampleRate is not within 1 kHz to 200 kHz</translation>
    </message>
    <message>
        <source>请先关闭声卡，再打开。</source>
        <translation>Close the sound card first, then open it again.</translation>
    </message>
    <message>
        <source>开辟内存失败</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>其他程序正在使用声卡，请关闭其他程序</source>
        <translation>Another program is using the sound card; please close it</translation>
    </message>
    <message>
        <source>欢迎大家到下面网址提出建议或留言</source>
        <translation>Suggestions and messages are welcome at this address:</translation>
    </message>
</context>
</TS>
