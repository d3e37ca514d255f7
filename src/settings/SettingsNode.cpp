/*
 * Stores the settings tree as nodes that each hold one JSON value, with containers owning their
 * children in order, and converts between that tree and JSON text. Parsing feeds nlohmann's SAX
 * events into TTreeBuilder, which builds nodes directly and caps nesting at MaxSettingsDepth;
 * writing walks the tree back to compact JSON. Object member lookup scans small objects and, for
 * larger ones, keeps a name-to-position index that AppendChild extends while EraseChild and
 * ReplaceChildren invalidate it. Equality is defined separately for leaves and for whole subtrees.
 */
#include "settings/SettingsNode.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Null for a missing name and for any non-object node.
TSettingsNode* TSettingsNode::Member(const std::string& name) const {
    const int index = IndexOfMember(name);
    return index < 0 ? nullptr : Children[static_cast<std::size_t>(index)].Value.get();
}

namespace {

// Below this many members a scan is as quick as the index.
constexpr std::size_t IndexedObjectSize = 32;

} // namespace

int TSettingsNode::IndexOfMember(const std::string& name) const {
    if (Kind != SettingsObject) {
        return -1;
    }
    // Small objects are scanned from the front, so a repeated name finds its first occurrence.
    if (Children.size() < IndexedObjectSize) {
        for (std::size_t i = 0; i < Children.size(); ++i) {
            if (Children[i].Name == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // NameIndex is consulted only while Indexed is set and IndexedCount matches the child count. A
    // hit whose position no longer holds that name means the vector changed behind the index, so
    // it is rebuilt once and the lookup retried; a miss on a current index is final.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (Indexed && IndexedCount == Children.size()) {
            const auto found = NameIndex.find(name);
            if (found == NameIndex.end()) {
                return -1;
            }
            if (found->second < Children.size() && Children[found->second].Name == name) {
                return static_cast<int>(found->second);
            }
        }
        NameIndex.clear();
        NameIndex.reserve(Children.size());
        for (std::size_t i = 0; i < Children.size(); ++i) {
            // emplace keeps the first position of a repeated name, matching what the scan returns.
            NameIndex.emplace(Children[i].Name, i);
        }
        IndexedCount = Children.size();
        Indexed = true;
    }
    return -1;
}

void TSettingsNode::AppendChild(std::string name, std::unique_ptr<TSettingsNode> value) {
    // The index is extended only while it matches the vector exactly; otherwise it stays stale and
    // the next large lookup rebuilds it. insert_or_assign points a repeated name at the new
    // member.
    if (Indexed && IndexedCount == Children.size()) {
        NameIndex.insert_or_assign(name, Children.size());
        ++IndexedCount;
    }
    Children.push_back({std::move(name), std::move(value)});
}

void TSettingsNode::EraseChild(std::size_t index) {
    Children.erase(Children.begin() + static_cast<std::ptrdiff_t>(index));
    // Erasing shifts every later position, so the index is dropped rather than patched.
    Indexed = false;
}

void TSettingsNode::ReplaceChildren(std::vector<TSettingsMember> children) {
    Children = std::move(children);
    Indexed = false;
}

// Every child is cloned recursively, so the copy shares no nodes with the original.
std::unique_ptr<TSettingsNode> TSettingsNode::Clone() const {
    auto copy = std::make_unique<TSettingsNode>();
    copy->Kind = Kind;
    copy->Number = Number;
    copy->Boolean = Boolean;
    copy->Text = Text;
    copy->Children.reserve(Children.size());
    for (const TSettingsMember& child : Children) {
        copy->Children.push_back({child.Name, child.Value->Clone()});
    }
    return copy;
}

std::unique_ptr<TSettingsNode> NewSettingsNode(TSettingsKind kind) {
    auto node = std::make_unique<TSettingsNode>();
    node->Kind = kind;
    return node;
}

namespace {

// Builds the node tree straight from the parser's events.
class TTreeBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    // Holds the top-level value once parsed; parse_error resets it.
    std::unique_ptr<TSettingsNode> Result;

    bool null() override { return Add(NewSettingsNode(SettingsNull)); }
    bool boolean(bool value) override {
        auto node = NewSettingsNode(SettingsBoolean);
        node->Boolean = value;
        return Add(std::move(node));
    }
    // Every number becomes a double, so integers above 2^53 lose precision.
    bool number_integer(number_integer_t value) override { return AddNumber(static_cast<double>(value)); }
    bool number_unsigned(number_unsigned_t value) override { return AddNumber(static_cast<double>(value)); }
    bool number_float(number_float_t value, const string_t&) override { return AddNumber(value); }
    bool string(string_t& value) override {
        auto node = NewSettingsNode(SettingsString);
        node->Text = std::move(value);
        return Add(std::move(node));
    }
    // Returning false from any callback aborts sax_parse, and ParseSettingsText then yields null.
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(SettingsObject); }
    // The name is held until the value event that follows it, which Add consumes.
    bool key(string_t& name) override {
        PendingName = std::move(name);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(SettingsList); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        Result.reset();
        return false;
    }

private:
    bool AddNumber(double value) {
        auto node = NewSettingsNode(SettingsNumber);
        node->Number = value;
        return Add(std::move(node));
    }

    bool Add(std::unique_ptr<TSettingsNode> node) {
        if (OpenContainers.empty()) {
            Result = std::move(node);
            return true;
        }
        TSettingsNode& parent = *OpenContainers.back();
        if (parent.Kind == SettingsObject) {
            // A repeated name keeps the last value, as setting a member twice does. The earlier one is only
            // marked here and removed when the object closes, so that many repeats cost no more than one.
            const int existing = parent.IndexOfMember(PendingName);
            if (existing >= 0) {
                parent.Children[static_cast<std::size_t>(existing)].Value.reset();
            }
            parent.AppendChild(std::move(PendingName), std::move(node));
        } else {
            parent.AppendChild(std::string(), std::move(node));
        }
        return true;
    }

    bool Open(TSettingsKind kind) {
        // Opening a container beyond MaxSettingsDepth aborts the whole parse, so overly deep text
        // fails like invalid JSON and later recursive walks stay bounded.
        if (OpenContainers.size() >= MaxSettingsDepth) {
            return false;
        }
        auto node = NewSettingsNode(kind);
        TSettingsNode* raw = node.get();
        // The node joins its parent before being pushed, so the values inside it land as its
        // children. raw stays valid because the parent's vector holds the unique_ptr, and a
        // reallocation moves the pointer, not the node.
        Add(std::move(node));
        OpenContainers.push_back(raw);
        return true;
    }

    bool Close() {
        TSettingsNode& closed = *OpenContainers.back();
        OpenContainers.pop_back();
        const auto replaced = [](const TSettingsMember& member) { return member.Value == nullptr; };
        // Members whose values Add reset are squeezed out here; ReplaceChildren also drops the
        // name index.
        if (closed.Kind == SettingsObject &&
            std::any_of(closed.Children.begin(), closed.Children.end(), replaced)) {
            std::vector<TSettingsMember> kept;
            kept.reserve(closed.Children.size());
            for (TSettingsMember& member : closed.Children) {
                if (member.Value != nullptr) {
                    kept.push_back(std::move(member));
                }
            }
            closed.ReplaceChildren(std::move(kept));
        }
        return true;
    }

    std::vector<TSettingsNode*> OpenContainers;
    std::string PendingName;
};

// Numbers use '.' whatever the locale and non-finite numbers print as 0, so the output stays JSON.
void AppendText(const TSettingsNode& node, std::string& out) {
    switch (node.Kind) {
    case SettingsNumber:
        out += FormatGeneralNumber(node.Number, '.');
        break;
    case SettingsString:
        out += QuoteJSON(node.Text);
        break;
    case SettingsBoolean:
        out += node.Boolean ? "true" : "false";
        break;
    case SettingsNull:
        out += "null";
        break;
    case SettingsList:
    case SettingsObject: {
        const bool object = node.Kind == SettingsObject;
        out += object ? '{' : '[';
        for (std::size_t i = 0; i < node.Children.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            if (object) {
                out += QuoteJSON(node.Children[i].Name);
                out += ':';
            }
            AppendText(*node.Children[i].Value, out);
        }
        out += object ? '}' : ']';
        break;
    }
    }
}

} // namespace

std::unique_ptr<TSettingsNode> ParseSettingsText(const std::string& text) {
    TTreeBuilder builder;
    // A syntax error or any callback returning false makes sax_parse return false.
    const bool parsed = nlohmann::json::sax_parse(text, &builder);
    return parsed ? std::move(builder.Result) : nullptr;
}

std::string SettingsNodeText(const TSettingsNode& node) {
    std::string out;
    AppendText(node, out);
    return out;
}

std::string FormatGeneralNumber(double value, char decimalSeparator) {
    // Infinities and NaN have no JSON form and become "0".
    if (!std::isfinite(value)) {
        return "0";
    }
    char buffer[32];
    // %.15G keeps 15 significant digits and drops trailing zeros, so 0.1 + 0.2 prints as 0.3, and
    // a value with more digits does not round-trip exactly.
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::string text = buffer;
    // Exponents without "+" and leading zeros: 1E20, 1.5E-7.
    const std::size_t exponent = text.find('E');
    if (exponent != std::string::npos) {
        const bool negative = text[exponent + 1] == '-';
        // Skips the exponent's sign and leading zeros; an exponent of only zeros becomes "0".
        const std::size_t digits = text.find_first_not_of("+-0", exponent + 1);
        text = text.substr(0, exponent + 1) + (negative ? "-" : "") +
               (digits == std::string::npos ? "0" : text.substr(digits));
    }
    // snprintf follows the C locale, which the GUI toolkit may have set to the user's.
    const std::size_t point = text.find_first_of(".,");
    if (point != std::string::npos) {
        text[point] = decimalSeparator;
    }
    return text;
}

bool LeafValuesEqual(const TSettingsNode& a, const TSettingsNode& b) {
    // Kinds must match first, so the number 1 differs from the text "1"; two nulls are equal.
    if (a.Kind != b.Kind) {
        return false;
    }
    switch (a.Kind) {
    case SettingsNumber:
        return a.Number == b.Number;
    case SettingsString:
        return a.Text == b.Text;
    case SettingsBoolean:
        return a.Boolean == b.Boolean;
    default:
        return true;
    }
}

bool SettingsNodesEqual(const TSettingsNode& a, const TSettingsNode& b) {
    // Counts are compared first; objects then match each member by name, so {"a":1,"b":2} equals
    // {"b":2,"a":1}, while lists match by position.
    if (a.Kind != b.Kind || a.Children.size() != b.Children.size()) {
        return false;
    }
    if (!a.IsContainer()) {
        return LeafValuesEqual(a, b);
    }
    for (std::size_t i = 0; i < a.Children.size(); ++i) {
        const TSettingsNode& mine = *a.Children[i].Value;
        const TSettingsNode* theirs =
            a.Kind == SettingsList ? b.Children[i].Value.get() : b.Member(a.Children[i].Name);
        if (theirs == nullptr || !SettingsNodesEqual(mine, *theirs)) {
            return false;
        }
    }
    return true;
}
