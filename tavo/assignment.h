#pragma once
// The `FIELD=VALUE` arguments of `tavo set`: their syntax, and their check
// against a record's field table. Every assignment is checked before a file
// is opened, so a refused command never writes anything.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "boysave/save_format.h"

namespace tavo {

// A command line the program cannot carry out as written; the message names
// the argument at fault.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `NAME=VALUE` or `NAME[INDEX]=VALUE`, split but not yet checked against a field.
struct AssignmentText {
    std::string text;  // the whole argument, for messages
    std::string name;
    std::optional<std::size_t> index;
    std::uint64_t value;  // UINT64_MAX for a number too long for it: no field holds that
};

// Throws UsageError when the argument is not of either form or VALUE is not an
// unsigned decimal or 0x-hexadecimal number.
AssignmentText parseAssignment(const std::string& text);

// The largest value a field can take that the file keeps whole: the record's
// element width, narrowed to the bytes one element has in the file (a group
// value fills one byte at each of its positions).
template <class Record>
constexpr std::uint32_t storableMaximum(const savefile::FieldSpec<Record>& field) {
    const std::size_t fileBytes = field.group > 1 ? 1 : field.bytes;
    const std::uint64_t inFile = fileBytes >= 4 ? 0xFFFFFFFFull : (1ull << (8 * fileBytes)) - 1;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(field.maximum(), inFile));
}

template <class Record>
struct Assignment {
    const savefile::FieldSpec<Record>* field;
    std::size_t element;
    std::uint32_t value;
};

template <class Record>
void applyAssignment(const Assignment<Record>& assignment, Record& record) {
    assignment.field->set(record, assignment.element, assignment.value);
}

namespace detail {

std::string unknownFieldMessage(const std::string& name);
std::string indexOnScalarMessage(const std::string& name);
std::string missingIndexMessage(const std::string& name, std::size_t elements);
std::string indexOutOfRangeMessage(const std::string& name, std::size_t index, std::size_t elements);
std::string valueTooLargeMessage(const std::string& text, const std::string& name, std::uint32_t maximum);
std::string repeatedMessage(const std::string& text);

template <class Record, std::size_t N>
const savefile::FieldSpec<Record>& fieldNamed(const std::array<savefile::FieldSpec<Record>, N>& fields,
                                              const std::string& name) {
    const auto found = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.name == name; });
    if (found == fields.end()) throw UsageError(unknownFieldMessage(name));
    return *found;
}

template <class Record>
std::size_t elementOf(const savefile::FieldSpec<Record>& field, const AssignmentText& parsed) {
    if (field.elements == 1) {
        if (parsed.index) throw UsageError(indexOnScalarMessage(parsed.name));
        return 0;
    }
    if (!parsed.index) throw UsageError(missingIndexMessage(parsed.name, field.elements));
    if (*parsed.index >= field.elements) {
        throw UsageError(indexOutOfRangeMessage(parsed.name, *parsed.index, field.elements));
    }
    return *parsed.index;
}

}  // namespace detail

// Checks every argument against the field table; throws UsageError for the
// first one that is refused, including a second assignment to the same value.
template <class Record, std::size_t N>
std::vector<Assignment<Record>> resolveAssignments(const std::array<savefile::FieldSpec<Record>, N>& fields,
                                                   const std::vector<std::string>& texts) {
    std::vector<Assignment<Record>> resolved;
    for (const std::string& text : texts) {
        const AssignmentText parsed = parseAssignment(text);
        const savefile::FieldSpec<Record>& field = detail::fieldNamed(fields, parsed.name);
        const std::size_t element = detail::elementOf(field, parsed);
        const std::uint32_t maximum = storableMaximum(field);
        if (parsed.value > maximum) throw UsageError(detail::valueTooLargeMessage(text, parsed.name, maximum));
        const bool repeated = std::any_of(resolved.begin(), resolved.end(), [&](const Assignment<Record>& a) {
            return a.field == &field && a.element == element;
        });
        if (repeated) throw UsageError(detail::repeatedMessage(text));
        resolved.push_back({&field, element, static_cast<std::uint32_t>(parsed.value)});
    }
    return resolved;
}

}  // namespace tavo
