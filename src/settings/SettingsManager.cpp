/*
 * Keeps a JSON-like settings tree and moves cursors over it: TSettings owns the root object node,
 * and TSettingsHandle holds a stack of node pointers whose top is the current node that reads and
 * writes work from. Paths are split on dots and resolved one segment at a time by Lookup and
 * Resolve, with an all-digit segment naming a list position. Writes parse JSON text into a node
 * tree first, then copy it in through SetPath, which creates missing containers on the way. Merges
 * walk a parsed object and recurse where both sides hold objects. A handle must be attached or
 * loaded from text before use, and the pointers on its stack stay usable only while the nodes they
 * name are not erased or replaced.
 */
#include "settings/SettingsManager.h"

#include <algorithm>

namespace {

// Thrown by MergeText when a fragment does not fit an object node or a list node; parsing comes
// before any change, so the tree is untouched when these are thrown.
const char* const ObjectParseError = "Failed to parse JSON string as Object.";
const char* const ListParseError = "Failed to parse JSON string as List.";

// An empty segment is not an index, so it is looked up as an object member named "". Signs and
// spaces also fail the test, so "-1" or " 2" name members, not positions.
bool IsIndex(const std::string& segment) {
    return !segment.empty() &&
           std::all_of(segment.begin(), segment.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The position an index segment names; digits beyond any real count saturate instead of overflowing.
std::size_t IndexValue(const std::string& segment) {
    // Leading zeros are accepted, so "0042" gives 42. After nine digits the value exceeds the
    // bound, so "1234567890" stops at 123456789 and returns SIZE_MAX on the tenth digit, which
    // every Children.size() check rejects as out of range.
    std::size_t value = 0;
    for (const char c : segment) {
        if (value > 100000000) {
            return SIZE_MAX;
        }
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return value;
}

// One path segment looked up in node: an index in a list, a member name in an object.
TSettingsNode* Lookup(const TSettingsNode& node, const std::string& segment) {
    // A list with a non-digit segment falls through to Member, which finds nothing on a
    // non-object, so it yields null, as a leaf does.
    if (node.Kind == SettingsList && IsIndex(segment)) {
        const std::size_t index = IndexValue(segment);
        return index < node.Children.size() ? node.Children[index].Value.get() : nullptr;
    }
    return node.Member(segment);
}

// The node at a dotted path below node; list indices work at any depth.
TSettingsNode* Resolve(const TSettingsNode& node, const std::string& path) {
    const TSettingsNode* current = &node;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = path.find('.', start);
        // With no dot left, substr(start, npos) takes the rest of the path. For
        // "Data.Intervals.0.Position" the loop looks up Data, then Intervals, then position 0 of
        // that list, then Position in that element, returning null at the first segment that is
        // missing or sits below a leaf.
        TSettingsNode* child =
            Lookup(*current, path.substr(start, dot == std::string::npos ? dot : dot - start));
        if (dot == std::string::npos || child == nullptr) {
            return child;
        }
        current = child;
        start = dot + 1;
    }
}

// Containers and null nodes both map to the null variant; callers that need a container's text
// check IsContainer first, as Get does.
TVariant LeafVariant(const TSettingsNode& node) {
    switch (node.Kind) {
    case SettingsNumber:
        return node.Number;
    case SettingsString:
        return node.Text;
    case SettingsBoolean:
        return node.Boolean;
    default:
        return TVariant::Null();
    }
}

bool LeafEqualsVariant(const TSettingsNode& node, const TVariant& value) {
    // A container never equals a variant, even though LeafVariant would give it null.
    return !node.IsContainer() && LeafVariant(node) == value;
}

// Copies value into node at a dotted path. Setting an existing object member erases it and appends
// the copy, so the member moves to the end of the object's order. A list index in range replaces
// that element; any index at or past the end appends one element, so "7" on a three-element list
// makes it four long. A last segment that fits neither case, such as a name on a list or anything
// on a leaf, changes nothing.
void SetPath(TSettingsNode& node, const std::string& path, const TSettingsNode& value) {
    const std::size_t dot = path.find('.');
    if (dot == std::string::npos) {
        if (node.Kind == SettingsList && IsIndex(path)) {
            const std::size_t index = IndexValue(path);
            if (index < node.Children.size()) {
                node.Children[index].Value = value.Clone();
            } else {
                node.Children.push_back({std::string(), value.Clone()});
            }
        } else if (node.Kind == SettingsObject) {
            const int existing = node.IndexOfMember(path);
            if (existing >= 0) {
                node.EraseChild(static_cast<std::size_t>(existing));
            }
            node.AppendChild(path, value.Clone());
        }
        return;
    }
    const std::string head = path.substr(0, dot);
    const std::string rest = path.substr(dot + 1);
    TSettingsNode* child = Lookup(node, head);
    if (child == nullptr) {
        // A missing child can be created only under an object, or for an index under a list;
        // otherwise the whole set is dropped.
        const bool appendable = node.Kind == SettingsObject || (node.Kind == SettingsList && IsIndex(head));
        if (!appendable) {
            return;
        }
        // An index one past the end of a list appends, as it does for a single segment.
        const bool listBelow = IsIndex(rest.substr(0, rest.find('.')));
        // The new container's kind follows the next segment: "Series.0.X" on an object without
        // Series creates Series as a list, then its element 0 as an object, then X in it.
        node.AppendChild(node.Kind == SettingsObject ? head : std::string(),
                         NewSettingsNode(listBelow ? SettingsList : SettingsObject));
        child = node.Children.back().Value.get();
    }
    // An existing leaf on the way stops the set rather than being replaced by a container.
    if (child->IsContainer()) {
        SetPath(*child, rest, value);
    }
}

// Set at a path that would build a tree deeper than the limit (a name of thousands of dots in a damaged
// template, say) is ignored, so that no later operation runs out of stack on it.
void SetPathWithin(TSettingsNode& node, const std::string& path, const TSettingsNode& value,
                   std::size_t depth) {
    // Counts path segments: for "a.b.c" reached two object levels down in a merge, depth 2 plus 3
    // segments must not exceed MaxSettingsDepth.
    const auto segments = static_cast<std::size_t>(std::count(path.begin(), path.end(), '.')) + 1;
    if (depth + segments <= MaxSettingsDepth) {
        SetPath(node, path, value);
    }
}

// Each fragment member name is resolved as a dotted path, so a key "Data.StartDate" reaches into
// Data rather than creating a member with a dot in its name. Where both sides are objects the
// merge recurses and keeps the target's other members; any other pair, lists included, replaces
// the target whole, and missing targets are created through SetPathWithin.
void MergeObject(TSettingsNode& node, const TSettingsNode& fragment, std::size_t depth) {
    for (const TSettingsMember& member : fragment.Children) {
        TSettingsNode* target = Resolve(node, member.Name);
        if (target != nullptr && target->Kind == SettingsObject && member.Value->Kind == SettingsObject) {
            MergeObject(*target, *member.Value, depth + 1);
        } else {
            SetPathWithin(node, member.Name, *member.Value, depth);
        }
    }
}

void MergeText(TSettingsNode& node, const std::string& text) {
    // On an object only an object fragment is accepted. On a list any JSON is accepted but only a
    // list fragment has an effect, replacing all elements. On a leaf the text is not even parsed.
    if (node.Kind == SettingsObject) {
        const std::unique_ptr<TSettingsNode> fragment = ParseSettingsText(text);
        if (fragment == nullptr || fragment->Kind != SettingsObject) {
            throw TSettingsError(ObjectParseError);
        }
        MergeObject(node, *fragment, 0);
    } else if (node.Kind == SettingsList) {
        const std::unique_ptr<TSettingsNode> fragment = ParseSettingsText(text);
        if (fragment == nullptr) {
            throw TSettingsError(ListParseError);
        }
        if (fragment->Kind == SettingsList) {
            node.ReplaceChildren(std::move(fragment->Children));
        }
    }
}

void RemoveEqualNodes(TSettingsNode& mine, const TSettingsNode& theirs) {
    // Walks from the last child to the first so that erasing one does not shift the children still
    // to be visited. A member stays when other has no member of that name; an object member is
    // pruned recursively and removed once empty, a list only when equal as a whole, a leaf when
    // kind and value match.
    for (std::size_t i = mine.Children.size(); i-- > 0;) {
        TSettingsMember& member = mine.Children[i];
        const TSettingsNode* other = theirs.Member(member.Name);
        bool remove = member.Name.empty();
        if (!remove && other != nullptr) {
            TSettingsNode& value = *member.Value;
            if (value.Kind == SettingsObject) {
                // Compared only against an object: anything else there differs as a whole.
                if (other->Kind == SettingsObject) {
                    RemoveEqualNodes(value, *other);
                    remove = value.Children.empty();
                }
            } else if (value.Kind == SettingsList) {
                remove = SettingsNodesEqual(value, *other);
            } else {
                remove = LeafValuesEqual(value, *other);
            }
        }
        if (remove) {
            mine.EraseChild(i);
        }
    }
}

} // namespace

// The root starts as an empty object; the code here changes only its children, never the root node
// itself.
TSettings::TSettings() : RootNode(NewSettingsNode(SettingsObject)) {}

bool TSettings::LoadFromText(const std::string& text) {
    std::unique_ptr<TSettingsNode> root = ParseSettingsText(text);
    // A top-level JSON list or scalar is refused just like invalid text.
    if (root == nullptr || root->Kind != SettingsObject) {
        return false;
    }
    // The root node itself stays, so that handles standing on the root remain valid.
    RootNode->ReplaceChildren(std::move(root->Children));
    return true;
}

std::string TSettings::ToText() const {
    // Compact JSON with no whitespace, as SettingsNodeText writes it.
    return SettingsNodeText(*RootNode);
}

TSettingsHandle::TSettingsHandle() = default;

TSettingsHandle::TSettingsHandle(TSettings& settings) {
    Attach(&settings, nullptr);
}

TSettingsHandle::TSettingsHandle(const std::string& text) {
    // Text that is not a JSON object makes the constructor throw.
    LoadFromText(text);
}

TSettingsHandle::~TSettingsHandle() = default;

void TSettingsHandle::Attach(TSettings* settings, std::unique_ptr<TSettings> owned) {
    // Owned is replaced whenever settings come with ownership and freed when any other settings
    // are attached; re-attaching the handle's own settings without ownership keeps them alive.
    // Stack restarts at the root, dropping every entered level. settings must not be null.
    if (owned != nullptr || settings != Owned.get()) {
        Owned = std::move(owned);
    }
    Attached = settings;
    Stack.assign(1, &settings->Root());
}

void TSettingsHandle::AttachSettings(TSettings& settings) {
    Attach(&settings, nullptr);
}

void TSettingsHandle::LoadFromText(const std::string& text) {
    // The new tree is filled before Attach, so a TSettingsError from MergeText leaves the handle
    // on its previous settings.
    auto settings = std::make_unique<TSettings>();
    // Merging, not loading, expands dotted member names: {"Data.X":1} becomes {"Data":{"X":1}}.
    MergeText(settings->Root(), text);
    TSettings* raw = settings.get();
    Attach(raw, std::move(settings));
}

bool TSettingsHandle::Enter(const std::string& path) {
    TSettingsNode* current = Current();
    if (current == nullptr) {
        return false;
    }
    // Nothing is pushed, so Depth is unchanged.
    if (path.empty()) {
        return true;
    }
    // The root is pushed on top of the current levels instead of clearing them, so Leave returns
    // to where the handle was.
    if (path == "/") {
        Stack.push_back(&Attached->Root());
        return true;
    }
    TSettingsNode* node = nullptr;
    // An all-digit path is a position in any container, so "2" also enters the third member of an
    // object.
    if (IsIndex(path)) {
        const std::size_t index = IndexValue(path);
        node = index < current->Children.size() ? current->Children[index].Value.get() : nullptr;
    } else {
        // Object members by name; a list element only as the last segment.
        node = current;
        std::size_t start = 0;
        while (node != nullptr) {
            const std::size_t dot = path.find('.', start);
            const std::string segment = path.substr(start, dot == std::string::npos ? dot : dot - start);
            const bool last = dot == std::string::npos;
            // An index before the last segment is looked up as a member name, which a list never
            // has, so "Data.Series.2.Style" fails while "Data.Series.2" succeeds.
            if (node->Kind == SettingsList && last && IsIndex(segment)) {
                node = Lookup(*node, segment);
            } else {
                node = node->Member(segment);
            }
            if (last) {
                break;
            }
            // A leaf before the last segment ends the walk with nothing.
            if (node != nullptr && !node->IsContainer()) {
                node = nullptr;
            }
            start = dot + 1;
        }
    }
    // Only containers are pushed, so Current is always a list or an object while the stack is not
    // empty.
    if (node == nullptr || !node->IsContainer()) {
        return false;
    }
    Stack.push_back(node);
    return true;
}

bool TSettingsHandle::EnterIndex(int index) {
    TSettingsNode* current = Current();
    // The sign test runs before the cast to size_t, which would otherwise turn a negative index
    // into a huge one.
    if (current == nullptr || index < 0 || static_cast<std::size_t>(index) >= current->Children.size()) {
        return false;
    }
    TSettingsNode* child = current->Children[static_cast<std::size_t>(index)].Value.get();
    if (!child->IsContainer()) {
        return false;
    }
    Stack.push_back(child);
    return true;
}

void TSettingsHandle::Leave() {
    // Leaving the last level empties the stack; reads then yield nothing and writes change nothing
    // until settings are attached again.
    if (!Stack.empty()) {
        Stack.pop_back();
    }
}

bool TSettingsHandle::Exists(const std::string& path) const {
    return Current() != nullptr && Resolve(*Current(), path) != nullptr;
}

TVariant TSettingsHandle::Get(const std::string& path) const {
    const TSettingsNode* node = Current() == nullptr ? nullptr : Resolve(*Current(), path);
    if (node == nullptr) {
        return 0;
    }
    // Container text is compact JSON, so Get on "Data" can be passed back to Set or Merge
    // unchanged.
    return node->IsContainer() ? TVariant(SettingsNodeText(*node)) : LeafVariant(*node);
}

int TSettingsHandle::TypeOf(const std::string& path) const {
    const TSettingsNode* node = Current() == nullptr ? nullptr : Resolve(*Current(), path);
    // A missing path and a JSON null both give SettingsNull, so IsNull is true for both and IsLeaf
    // is true for a missing path.
    return node == nullptr ? SettingsNull : node->Kind;
}

bool TSettingsHandle::IsLeaf(const std::string& path) const {
    const int kind = TypeOf(path);
    return kind != SettingsList && kind != SettingsObject;
}

int TSettingsHandle::CountOf(const std::string& path) const {
    const TSettingsNode* node = Current() == nullptr ? nullptr : Resolve(*Current(), path);
    return node == nullptr ? 0 : static_cast<int>(node->Children.size());
}

int TSettingsHandle::Count() const {
    return Current() == nullptr ? 0 : static_cast<int>(Current()->Children.size());
}

int TSettingsHandle::NodeType() const {
    return Current() == nullptr ? SettingsNull : Current()->Kind;
}

namespace {

const TSettingsMember* ChildAt(const TSettingsNode* node, int index) {
    if (node == nullptr || index < 0 || static_cast<std::size_t>(index) >= node->Children.size()) {
        return nullptr;
    }
    return &node->Children[static_cast<std::size_t>(index)];
}

} // namespace

std::string TSettingsHandle::NameOf(int index) const {
    const TSettingsMember* child = ChildAt(Current(), index);
    // List children are stored with empty names; on a list every position gives "".
    return child != nullptr && Current()->Kind == SettingsObject ? child->Name : std::string();
}

TVariant TSettingsHandle::GetAt(int index) const {
    const TSettingsMember* child = ChildAt(Current(), index);
    if (child == nullptr) {
        return 0;
    }
    // A container child gives a default TVariant, which differs from the integer 0 of an
    // out-of-range index.
    return child->Value->IsContainer() ? TVariant() : LeafVariant(*child->Value);
}

bool TSettingsHandle::IsLeafAt(int index) const {
    const TSettingsMember* child = ChildAt(Current(), index);
    // An out-of-range index counts as a leaf.
    return child == nullptr || !child->Value->IsContainer();
}

int TSettingsHandle::TypeOfAt(int index) const {
    // With nothing current this throws, while the other positional reads return defaults.
    if (Current() == nullptr || !Current()->IsContainer()) {
        throw TSettingsError("Invalid node do call TypeOf for.");
    }
    const TSettingsMember* child = ChildAt(Current(), index);
    return child == nullptr ? SettingsNull : child->Value->Kind;
}

std::string TSettingsHandle::ToText() const {
    return Current() == nullptr ? std::string() : SettingsNodeText(*Current());
}

std::string TSettingsHandle::FindName(const TVariant& value) const {
    if (Current() == nullptr || Current()->Kind != SettingsObject) {
        return std::string();
    }
    for (const TSettingsMember& member : Current()->Children) {
        // Members are tried in stored order, so of several equal values the earliest name wins;
        // container members never match.
        if (LeafEqualsVariant(*member.Value, value)) {
            return member.Name;
        }
    }
    return std::string();
}

void TSettingsHandle::Set(const std::string& path, const std::string& text) {
    const std::unique_ptr<TSettingsNode> value = ParseSettingsText(text);
    // Invalid JSON is dropped silently, and a path the tree cannot take is dropped by SetPath in
    // the same way.
    if (Current() != nullptr && value != nullptr) {
        SetPathWithin(*Current(), path, *value, 0);
    }
}

void TSettingsHandle::Merge(const std::string& text) {
    if (Current() != nullptr) {
        MergeText(*Current(), text);
    }
}

void TSettingsHandle::AddToList(const std::string& text) {
    // Count is the list length when current is a list, so this appends.
    InsertIntoList(text, Count());
}

void TSettingsHandle::InsertIntoList(const std::string& text, int index) {
    TSettingsNode* list = Current();
    if (list == nullptr || list->Kind != SettingsList) {
        return;
    }
    std::unique_ptr<TSettingsNode> value = ParseSettingsText(text);
    if (value == nullptr) {
        return;
    }
    // The index is clamped into 0..size: -3 inserts first, and 99 on a two-element list inserts at
    // 2, the end.
    const std::size_t position =
        std::min(static_cast<std::size_t>(std::max(index, 0)), list->Children.size());
    list->Children.insert(list->Children.begin() + static_cast<std::ptrdiff_t>(position),
                          {std::string(), std::move(value)});
}

void TSettingsHandle::Delete(const std::string& path) {
    // Exists is false when nothing is current, which keeps Current() non-null for the dereferences
    // below.
    if (!Exists(path)) {
        return;
    }
    const std::size_t dot = path.rfind('.');
    TSettingsNode* parent = dot == std::string::npos ? Current() : Resolve(*Current(), path.substr(0, dot));
    const std::string name = dot == std::string::npos ? path : path.substr(dot + 1);
    // IndexOfMember finds only object members, so a path ending in a list index such as
    // "Data.Series.0" deletes nothing; DeleteAt removes list elements.
    const int index = parent == nullptr ? -1 : parent->IndexOfMember(name);
    if (index >= 0) {
        parent->EraseChild(static_cast<std::size_t>(index));
    }
}

void TSettingsHandle::DeleteAt(int index) {
    // Any container position is accepted, so this also removes list elements.
    if (ChildAt(Current(), index) != nullptr) {
        Current()->EraseChild(static_cast<std::size_t>(index));
    }
}

void TSettingsHandle::Clear() {
    if (Current() != nullptr) {
        // The current node stays, emptied, so the stack still points at it.
        Current()->ReplaceChildren({});
    }
}

void TSettingsHandle::RemoveEqual(const TSettingsHandle& other) {
    // When other's current node is not an object, Member finds nothing in it and nothing is
    // removed.
    if (Current() != nullptr && Current()->Kind == SettingsObject && other.Current() != nullptr) {
        RemoveEqualNodes(*Current(), *other.Current());
    }
}

bool TSettingsHandle::Equal(const TSettingsHandle& other) const {
    // Object members are matched by name regardless of order, list elements by position.
    return Current() != nullptr && other.Current() != nullptr &&
           SettingsNodesEqual(*Current(), *other.Current());
}

double TSettingsHandle::Number(const TNumberKey& key, double defaultValue) const {
    // A null value and an absent key both fall back to defaultValue, because TypeOf reports
    // SettingsNull for either.
    return Exists(key) && !IsNull(key) ? Get(key).AsDouble() : defaultValue;
}

int TSettingsHandle::Integer(const TNumberKey& key, int defaultValue) const {
    return Exists(key) && !IsNull(key) ? Get(key).AsInteger() : defaultValue;
}

bool TSettingsHandle::Boolean(const TBooleanKey& key) const {
    // A missing key reads false; a present one goes through TVariant::AsBoolean whatever its kind.
    return Exists(key) && Get(key).AsBoolean();
}

std::string TSettingsHandle::Text(const TTextKey& key) const {
    return Exists(key) ? Get(key).AsString() : std::string();
}

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr clips to the text's length, so a text shorter than prefix compares unequal instead of
    // failing.
    return text.substr(0, prefix.size()) == prefix;
}

std::optional<std::string> NumberRangeError(const TSettingsHandle& settings, const std::string& path,
                                            const TNumberKey& key) {
    // Missing and null values are never range errors.
    if (!settings.Exists(path) || settings.IsNull(path)) {
        return std::nullopt;
    }
    const int type = settings.TypeOf(path);
    const bool container = type == SettingsList || type == SettingsObject;
    // Lists and objects are always reported, since they carry no number; a text leaf is checked
    // through its AsDouble reading.
    if (!container && key.Contains(settings.Get(path).AsDouble())) {
        return std::nullopt;
    }
    // Numbers appear in the settings number form and strings quoted, giving for example: The
    // setting "X" is 5, outside the range 0 to 1.
    const std::string value = type == SettingsNumber ? FormatGeneralNumber(settings.Get(path).AsDouble(), '.')
                                                     : (container ? std::string("a list or an object")
                                                                  : QuoteJSON(settings.Get(path).AsString()));
    return "The setting \"" + path + "\" is " + value + ", outside the range " +
           FormatGeneralNumber(key.Minimum, '.') + " to " + FormatGeneralNumber(key.Maximum, '.') + ".";
}

} // namespace

// Three passes, returning the first failure: the table's number keys in table order, skipping
// relative keys and series entries; then every series entry key under each element of
// Keys::Data::Series; then Keys::Marker::Position under each element of every non-relative list
// key whose code name ends in "::Markers".
std::optional<std::string> SettingsRangeError(const TSettingsHandle& settings) {
    std::vector<const TNumberKey*> entryKeys;
    std::vector<const TListKey*> markerLists;
    for (const TSettingsKeyEntry& entry : SettingsKeyTable()) {
        const std::string_view name = entry.CodeName;
        if (entry.Key.ValueType() == TSettingsKeyType::List && name.ends_with("::Markers") &&
            !IsRelativeKey(entry)) {
            markerLists.push_back(static_cast<const TListKey*>(&entry.Key));
        }
        if (entry.Key.ValueType() != TSettingsKeyType::Number) {
            continue;
        }
        const auto& key = static_cast<const TNumberKey&>(entry.Key);
        // SeriesEntry keys are collected whether or not they are relative and checked per series
        // element below.
        if (StartsWith(name, "SeriesEntry::")) {
            entryKeys.push_back(&key);
        } else if (!IsRelativeKey(entry)) {
            if (auto error = NumberRangeError(settings, key.Path(), key)) {
                return error;
            }
        }
    }
    for (int i = 0; i < settings.CountOf(Keys::Data::Series); ++i) {
        for (const TNumberKey* key : entryKeys) {
            if (auto error = NumberRangeError(settings, ElementPath(Keys::Data::Series, i, *key), *key)) {
                return error;
            }
        }
    }
    for (const TListKey* markers : markerLists) {
        for (int i = 0; i < settings.CountOf(*markers); ++i) {
            const std::string path = ElementPath(*markers, i, Keys::Marker::Position);
            if (auto error = NumberRangeError(settings, path, Keys::Marker::Position)) {
                return error;
            }
        }
    }
    return std::nullopt;
}

std::string MergedObjectText(const TSettingsHandle& base, const TSettingsHandle& over,
                             const TObjectKey& object) {
    // A scratch handle on its own empty object tree, so base and over are only read.
    TSettingsHandle merged("{}");
    // Set with a dotted path creates the enclosing objects, so the Enter below finds the object; a
    // base that lacks it, or holds something other than an object there, starts it as {}.
    merged.Set(object, base.IsObject(object) ? base.Get(object).AsString() : "{}");
    if (over.IsObject(object)) {
        merged.Enter(object);
        // Objects in over merge member by member into the copy of base; any other value in over
        // replaces the one there.
        merged.Merge(over.Get(object).AsString());
        merged.Leave();
    }
    return merged.Get(object).AsString();
}
