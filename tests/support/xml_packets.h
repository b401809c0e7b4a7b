#pragma once
// The broadcast packets read back by a real XML parser: the root's name and each child
// element's text, in order.
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

namespace kelp::testing {

struct ParsedPacket {
    bool ok = false;
    std::string error;
    std::string root;
    std::vector<std::pair<std::string, std::string>> fields;

    // The text of the first element named `tag`; "<missing>" when there is none.
    std::string operator[](const std::string& tag) const {
        for (const auto& [name, value] : fields)
            if (name == tag) return value;
        return "<missing>";
    }
    std::vector<std::string> Tags() const {
        std::vector<std::string> tags;
        for (const auto& field : fields) tags.push_back(field.first);
        return tags;
    }
};

inline ParsedPacket ParsePacket(const std::string& payload) {
    ParsedPacket packet;
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(payload.data(), payload.size());
    packet.ok = static_cast<bool>(result);
    packet.error = result.description();
    const pugi::xml_node root = document.document_element();
    packet.root = root.name();
    for (const pugi::xml_node child : root.children())
        packet.fields.emplace_back(child.name(), child.text().get());
    return packet;
}

}  // namespace kelp::testing
