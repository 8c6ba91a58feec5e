/*
 * Splits one `tavo set` argument into name, optional index and value, and supplies the usage
 * messages the header's field checks throw. parseAssignment cuts at the first '=' and strips a
 * bracketed decimal index. It demands a non-empty name of ASCII letters, digits and underscores,
 * and reads the value as decimal or 0x-hexadecimal. Each failure throws UsageError quoting the
 * whole argument.
 */
#include "tavo/assignment.h"

#include <charconv>
#include <limits>
#include <string_view>

namespace tavo {
namespace {

std::string syntaxMessage(const std::string& text) {
    return "赋值“" + text + "”的写法不对，应写成 字段=值 或 字段[序号]=值";
}

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The whole of `digits` as a number in `base`; a number too long for 64 bits
// becomes UINT64_MAX. Signs, spaces and empty text are refused.
std::optional<std::uint64_t> wholeNumber(std::string_view digits, int base) {
    std::uint64_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, base);
    // Empty text would pass stop == end, hence its own check; "12a" stops at 'a', and a sign or
    // space stops at once, so all are refused.
    if (digits.empty() || stop != end) return std::nullopt;
    // An overlong number still reaches end with result_out_of_range. UINT64_MAX exceeds every
    // field maximum, which fits 32 bits, so the value is refused later rather than wrapping.
    if (error == std::errc::result_out_of_range) return std::numeric_limits<std::uint64_t>::max();
    if (error != std::errc{}) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> valueOf(std::string_view text) {
    // "0x" alone leaves no digits and is refused; "0x1F" gives 31.
    if (text.starts_with("0x") || text.starts_with("0X")) return wholeNumber(text.substr(2), 16);
    return wholeNumber(text, 10);
}

}  // namespace

AssignmentText parseAssignment(const std::string& text) {
    const std::string_view whole = text;
    // Cut at the first '=': in "a=b=c" the value "b=c" is not a number and is refused.
    const std::size_t equals = whole.find('=');
    if (equals == std::string_view::npos) throw UsageError(syntaxMessage(text));
    std::string_view target = whole.substr(0, equals);

    std::optional<std::size_t> index;
    if (const std::size_t open = target.find('['); open != std::string_view::npos) {
        if (!target.ends_with(']')) throw UsageError(syntaxMessage(text));
        // The closing bracket makes the size at least open + 2, so this length cannot wrap; "a[]"
        // yields empty digits and is refused.
        const std::string_view digits = target.substr(open + 1, target.size() - open - 2);
        const std::optional<std::uint64_t> number = wholeNumber(digits, 10);
        if (!number) throw UsageError(syntaxMessage(text));
        index = static_cast<std::size_t>(std::min<std::uint64_t>(*number, std::numeric_limits<std::size_t>::max()));
        target = target.substr(0, open);
    }
    if (target.empty() || !std::all_of(target.begin(), target.end(), isNameCharacter)) {
        throw UsageError(syntaxMessage(text));
    }

    const std::optional<std::uint64_t> value = valueOf(whole.substr(equals + 1));
    if (!value) {
        throw UsageError("赋值“" + text + "”的值不是无符号整数（可写十进制，或以 0x 开头的十六进制）");
    }
    return {text, std::string(target), index, *value};
}

namespace detail {

std::string unknownFieldMessage(const std::string& name) { return "没有名为“" + name + "”的字段"; }

std::string indexOnScalarMessage(const std::string& name) {
    return "字段“" + name + "”只有一个值，不能带序号，应写成 " + name + "=值";
}

std::string missingIndexMessage(const std::string& name, std::size_t elements) {
    return "字段“" + name + "”有 " + std::to_string(elements) + " 个值，须写成 " + name + "[序号]=值（序号 0 到 " +
           std::to_string(elements - 1) + "）";
}

std::string indexOutOfRangeMessage(const std::string& name, std::size_t index, std::size_t elements) {
    return "字段“" + name + "”没有序号 " + std::to_string(index) + "，序号只能是 0 到 " + std::to_string(elements - 1);
}

std::string valueTooLargeMessage(const std::string& text, const std::string& name, std::uint32_t maximum) {
    return "赋值“" + text + "”的值超出了字段“" + name + "”的范围，最大是 " + std::to_string(maximum);
}

std::string repeatedMessage(const std::string& text) { return "赋值“" + text + "”重复了前面已经赋过值的字段"; }

}  // namespace detail
}  // namespace tavo
