#pragma once
// A save's record as JSON, both ways. `tavo show` prints every field of the
// record under its own name, in table order (a JSON array for a field with
// more than one element), and the 24-bit checksum as read from the file.
// `tavo set --json` takes the same shape back: any subset of the fields, each
// checked against its field as a FIELD=VALUE argument would be.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "boysave/save_image.h"
#include "tavo/assignment.h"

namespace tavo {

inline constexpr const char* kChecksumKey = "checksum";

template <class Format>
nlohmann::ordered_json recordJson(const savefile::CSaveImageBase<Format>& image) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& field : Format::kFields) {
        nlohmann::ordered_json elements = nlohmann::ordered_json::array();
        for (std::size_t e = 0; e < field.elements; ++e) elements.push_back(field.get(image.Values(), e));
        // A field of one element is its value, not an array of one.
        json[std::string(field.name)] = field.elements == 1 ? elements.front() : std::move(elements);
    }
    json[kChecksumKey] = image.Checksum();
    return json;
}

// Parses a record's text; throws UsageError, naming `source`, for text that is
// not one JSON object or names a key twice.
nlohmann::json parseRecord(const std::string& text, const std::string& source);

namespace detail {

std::string recordValueMessage(const std::string& name, const nlohmann::json& value, std::uint32_t maximum);
std::string recordShapeMessage(const std::string& name, std::size_t elements);

template <class Record>
std::uint32_t recordValue(const std::string& name, const nlohmann::json& value, std::uint32_t maximum) {
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > maximum) {
        throw UsageError(recordValueMessage(name, value, maximum));
    }
    return value.get<std::uint32_t>();
}

}  // namespace detail

// A record taken apart into one assignment per element it names, every value
// checked against its field. The checksum, if the record has one, is returned
// in `checksum`: it is not a value to set but what the save held when the
// record was made.
template <class Format>
std::vector<Assignment<typename Format::Record>> recordAssignments(const nlohmann::json& record,
                                                                   std::optional<std::uint32_t>& checksum) {
    using Record = typename Format::Record;
    std::vector<Assignment<Record>> assignments;
    for (const auto& [key, value] : record.items()) {
        if (key == kChecksumKey) {
            checksum = detail::recordValue<Record>(key, value, 0xFFFFFF);
            continue;
        }
        const savefile::FieldSpec<Record>& field = detail::fieldNamed(Format::kFields, key);
        const std::uint32_t maximum = storableMaximum(field);
        if (field.elements == 1) {
            if (value.is_array()) throw UsageError(detail::recordShapeMessage(key, 1));
            assignments.push_back({&field, 0, detail::recordValue<Record>(key, value, maximum)});
            continue;
        }
        if (!value.is_array() || value.size() != field.elements) {
            throw UsageError(detail::recordShapeMessage(key, field.elements));
        }
        for (std::size_t e = 0; e < field.elements; ++e) {
            const std::string element = key + "[" + std::to_string(e) + "]";
            assignments.push_back({&field, e, detail::recordValue<Record>(element, value[e], maximum)});
        }
    }
    return assignments;
}

}  // namespace tavo
