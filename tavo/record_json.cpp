/*
 * Parses a record's text with a callback that keeps one set of keys per open object, so a key
 * repeated within an object is refused. It also builds the refusal messages that the record
 * templates in the header throw.
 */
#include "tavo/record_json.h"

#include <set>

namespace tavo {

nlohmann::json parseRecord(const std::string& text, const std::string& source) {
    // A key named twice would otherwise keep only its last value, unnoticed.
    std::vector<std::set<std::string>> keysPerObject;
    const auto noRepeatedKeys = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        // The stack follows the nesting, so a key is checked only against its own object's keys,
        // and the same key in two sibling objects is allowed.
        if (event == Event::object_start) keysPerObject.emplace_back();
        if (event == Event::object_end) keysPerObject.pop_back();
        if (event == Event::key && !keysPerObject.back().insert(parsed.get<std::string>()).second) {
            throw UsageError("记录" + source + "中“" + parsed.get<std::string>() + "”出现了不止一次");
        }
        return true;
    };
    nlohmann::json record;
    try {
        record = nlohmann::json::parse(text, noRepeatedKeys);
    } catch (const nlohmann::json::parse_error& error) {
        // error.byte is where the parser stopped, given so the user can find the fault in the
        // text.
        throw UsageError("记录" + source + "不是有效的JSON（在第 " + std::to_string(error.byte) + " 个字节处）");
    }
    if (!record.is_object()) {
        throw UsageError("记录" + source + "应是一个JSON对象，形如 tavo show 的输出");
    }
    return record;
}

namespace detail {

std::string recordValueMessage(const std::string& name, const nlohmann::json& value, std::uint32_t maximum) {
    return "记录中“" + name + "”的值 " + value.dump() + " 不是 0 到 " + std::to_string(maximum) + " 之间的整数";
}

std::string recordShapeMessage(const std::string& name, std::size_t elements) {
    if (elements == 1) return "记录中“" + name + "”只有一个值，应写成一个数，不是数组";
    return "记录中“" + name + "”应是有 " + std::to_string(elements) + " 个值的数组";
}

}  // namespace detail
}  // namespace tavo
