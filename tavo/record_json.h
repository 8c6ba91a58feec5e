#pragma once
// A loaded save as JSON: every field of the record under its own name, in
// table order (a JSON array for a field with more than one element), and the
// 24-bit checksum as read from the file.

#include <nlohmann/json.hpp>

#include "boysave/save_image.h"

namespace tavo {

template <class Format>
nlohmann::ordered_json recordJson(const savefile::CSaveImageBase<Format>& image) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& field : Format::kFields) {
        const std::string name(field.name);
        if (field.elements == 1) {
            json[name] = field.get(image.Values(), 0);
            continue;
        }
        nlohmann::ordered_json elements = nlohmann::ordered_json::array();
        for (std::size_t e = 0; e < field.elements; ++e) elements.push_back(field.get(image.Values(), e));
        json[name] = std::move(elements);
    }
    json["checksum"] = image.Checksum();
    return json;
}

}  // namespace tavo
