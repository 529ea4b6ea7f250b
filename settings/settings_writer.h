// The text of tessaly.ini: seven key lines, an empty line and two comments.
#pragma once
#include <string>

#include "settings/choices.h"

// The comments tell a reader of the file what it is; the program never reads
// them back.
inline constexpr const char* kSettingsComment1 =
    "这是Tessaly的设置保存文件,您在设置好的信息都会自动保存,请最好不要用外部编辑器改动本文件!";
inline constexpr const char* kSettingsComment2 =
    "如果该文件被修改后程序运行异常,请删除本文件,程序将会自动生成一个新的ini文件";

// Ten lines ending in LF; the values are written as they are.
std::string FormatSettings(const Choices& values);
