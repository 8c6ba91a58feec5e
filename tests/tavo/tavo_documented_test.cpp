// `tavo show` against the save formats' documentation
// (tests/support/documented_layouts.h): every record field under its own
// name, in record order, with the value its documented bytes hold, and the
// checksum from its documented bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "documented_layouts.h"
#include "fileio/byte_file.h"
#include "save_bytes.h"
#include "tavo/tavo_cli.h"
#include "temp_dir.h"

namespace tavo_documented_test {

nlohmann::ordered_json show(const char* edition, const std::string& path) {
    const char* argv[] = {"tavo", "show", edition, path.c_str()};
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(tavo::runTavo(4, argv, {in, out, err}, fileio::nativeFileSystem()), tavo::kSuccess) << err.str();
    return nlohmann::ordered_json::parse(out.str());
}

template <class Layout>
void expectShownAsDocumented(const char* edition) {
    TempDir dir;
    const std::vector<std::uint8_t> save = randomSave<EitherEdition>(61);
    const nlohmann::ordered_json json = show(edition, dir.write("farm.sav", save));

    // Field names in the order the documented bytes first name them.
    std::vector<std::string> names;
    for (const auto& b : Layout::kBytes) {
        if (std::find(names.begin(), names.end(), b.field.name) == names.end()) names.emplace_back(b.field.name);
    }
    names.emplace_back("checksum");
    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, names);

    for (const auto& b : Layout::kBytes) {
        const auto& shown = json.at(std::string(b.field.name));
        const auto& value = shown.is_array() ? shown.at(b.element) : shown;
        EXPECT_EQ(value.template get<std::uint32_t>(), documented::valueIn<Layout>(save, b.field, b.element))
            << b.field.name << '[' << b.element << ']';
    }
    const auto& c = Layout::kChecksum;
    EXPECT_EQ(json.at("checksum").template get<std::uint32_t>(),
              std::uint32_t{save[c[0]]} | (save[c[1]] << 8) | (save[c[2]] << 16));
}

TEST(TavoShowAsDocumented, BoyEdition) { expectShownAsDocumented<documented::Boy>("boy"); }
TEST(TavoShowAsDocumented, GirlEdition) { expectShownAsDocumented<documented::Girl>("girl"); }

}  // namespace tavo_documented_test
