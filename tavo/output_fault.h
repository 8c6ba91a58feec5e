#pragma once
// Why tavo's standard output did not all arrive. A script reading it must not
// take a cut-off record for a whole one, so a lost output ends the run with
// exit status 1 and this reason on standard error.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tavo {

enum class OutputFault { None, ClosedPipe, DiskFull, SizeLimit, WriteFailed, Count };

struct OutputFaultText {
    OutputFault fault;
    std::string_view reason;
};

inline constexpr std::array<OutputFaultText, static_cast<std::size_t>(OutputFault::Count)> kOutputFaultTexts{{
    {OutputFault::None, "没有出错"},
    {OutputFault::ClosedPipe, "接收输出的管道已经关闭"},
    {OutputFault::DiskFull, "磁盘空间不足"},
    {OutputFault::SizeLimit, "超出了系统允许的文件长度上限"},
    {OutputFault::WriteFailed, "写入失败"},
}};

constexpr bool outputFaultTableInOrder() {
    for (std::size_t i = 0; i < kOutputFaultTexts.size(); ++i) {
        if (static_cast<std::size_t>(kOutputFaultTexts[i].fault) != i) return false;
    }
    return true;
}
static_assert(outputFaultTableInOrder(), "kOutputFaultTexts must list every OutputFault in enum order");

inline std::string outputLostMessage(OutputFault fault) {
    return "标准输出写入失败（" + std::string(kOutputFaultTexts[static_cast<std::size_t>(fault)].reason) +
           "），输出不完整。";
}

}  // namespace tavo
