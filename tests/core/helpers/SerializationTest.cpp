/*
 * Saves values as text, rebuilds them, and reaches members by name, using a few small types
 * described to a runtime type registry. MODULES_TYPE gives each type its registered name;
 * kDeclared then describes the members and registers a codec before the tests run. On that basis
 * values are rebuilt from a type name plus JSON, marked fields are collected, compared and applied
 * to another object, and properties, fields and methods are read or bound through strings. The
 * names, flags and declaration order are therefore part of the expected results, and changing one
 * means changing the checks.
 */
#include "core/helpers/Reflection/ReflectionHelper.h"
#include "core/helpers/Serialization/JSONSerializedValue.h"
#include "core/helpers/Serialization/SerializeUtility.h"
#include "core/helpers/Serialization/SerializedValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/helpers/CustomDebug.h"
#include "core/system/Exceptions.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"

namespace SerializationTests {

// SpecialSave derives from this marker, so a search for SaveAttribute must also find fields that
// carry only the derived one.
struct SaveAttribute {};
MODULES_TYPE(SaveAttribute, "Tests.SaveAttribute")
struct SpecialSave : SaveAttribute {};
MODULES_TYPE(SpecialSave, "Tests.SpecialSave", .Bases<SaveAttribute>())

class Piece : public loom::Component {
public:
    // These two live in the base class, so a lookup that starts from Knight has to climb to reach
    // them.
    int shared = 1;
    float weight = 0.5f;
};
MODULES_TYPE(Piece, "Tests.Piece", .NoPublicConstructor())

class Knight : public Piece {
public:
    int level = 3;
    std::string title = "sir";
    // Carries the marker but is declared non-serialized, so it must stay out of the field lists.
    int scratch = 0;
    // The opposite case: serialized, but without a marker, so deep field lists contain it and
    // attribute searches do not.
    std::vector<int> moves;
};
MODULES_TYPE(Knight, "Tests.Knight", .Bases<Piece>().NoPublicConstructor())

struct Reward {
    // The names listed in MODULES_FIELDS become the JSON keys, as in {"coins":25,"label":"chest"}.
    int coins = 0;
    std::string label;
    MODULES_FIELDS(Reward, coins, label)
};
MODULES_TYPE(Reward, "Tests.Reward")

struct Unregistered {
    // Built like Reward, with a type name and fields, but kDeclared registers no codec for it.
    // That difference alone makes loading it by name fail.
    int x = 0;
    MODULES_FIELDS(Unregistered, x)
};
MODULES_TYPE(Unregistered, "Tests.Unregistered")

class Counter {
public:
    int count = 0;
    // Shared by the whole process, so a value set in one test is still there in the next.
    static inline int created = 0;
    int Count() const { return count; }
    void SetCount(int value) { count = value; }
    std::string Describe(int times) const { return std::to_string(count * times); }
    static int Twice(int v) { return v * 2; }
    static int Created() { return created; }
};
MODULES_TYPE(Counter, "Tests.Counter")

class BigCounter : public Counter {
public:
    int extra = 7;
};
MODULES_TYPE(BigCounter, "Tests.BigCounter", .Bases<Counter>())

enum class Colour { Red, Blue };

// The lambda runs during static initialisation, so the members and the codec are known before the
// first test starts.
const bool kDeclared = [] {
    using Modules::General::TypeOf;
    using Modules::General::Reflection::MemberBuilder;
    // Visibility is what is declared here, not what C++ says: weight is a public member but is
    // found only by lookups that include non-public ones.
    MemberBuilder<Piece>()
        .Field("shared", &Piece::shared, {.attributes = {&TypeOf<SaveAttribute>()}})
        .Field("weight", &Piece::weight, {.isPublic = false, .attributes = {&TypeOf<SpecialSave>()}})
        .Declare();
    // The order of the Field calls is the order in which lookups list the fields.
    MemberBuilder<Knight>()
        .Field("level", &Knight::level, {.attributes = {&TypeOf<SpecialSave>()}})
        .Field("title", &Knight::title, {.attributes = {&TypeOf<SaveAttribute>()}})
        .Field("scratch", &Knight::scratch, {.nonSerialized = true, .attributes = {&TypeOf<SaveAttribute>()}})
        .Field("moves", &Knight::moves)
        .Declare();
    // Static and instance members are declared through separate calls, and lookups keep them
    // apart.
    MemberBuilder<Counter>()
        .Field("count", &Counter::count, {.isPublic = false})
        .StaticField("created", &Counter::created)
        .Property("Count", &Counter::Count, &Counter::SetCount)
        .StaticProperty("Created", &Counter::Created)
        .Method("Describe", &Counter::Describe)
        .StaticMethod("Twice", &Counter::Twice)
        .Declare();
    MemberBuilder<BigCounter>().Field("extra", &BigCounter::extra).Declare();
    Modules::General::Serialization::JsonValueCodecs::Register<Reward>();
    return true;
}();

}  // namespace SerializationTests

namespace {

using namespace SerializationTests;
using namespace Modules::General;
using namespace Modules::General::Serialization;
using Modules::General::Reflection::BindingFlags;
using Modules::General::Reflection::ReflectionHelper;

// Collects the log lines written in every build.
class WarningLines {
public:
    // The writer keeps a pointer to this object, so the object must stay where it is while the
    // writer is installed.
    WarningLines() {
        CustomDebug::SetWriter([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    // Without this, a line logged later would be written into a destroyed vector. The writer is
    // cleared, not put back to an earlier one, so two of these must not overlap.
    ~WarningLines() { CustomDebug::SetWriter(nullptr); }
    std::vector<std::string> lines;
};

TEST(SerializedValue, SlotsFollowTheKind) {
    const SerializedValue count(SerializedContent(std::int32_t{7}), "count");
    // The kind is derived from the content, and it decides which slot Value() reads and SetValue()
    // writes.
    EXPECT_EQ(count.parameterType, SerializedType::Integer);
    EXPECT_EQ(count.intValue, 7);
    EXPECT_EQ(count.parameterName, "count");
    EXPECT_EQ(std::get<std::int32_t>(count.Value()), 7);

    SerializedValue flag(SerializedContent(true), "flag");
    EXPECT_EQ(flag.parameterType, SerializedType::Boolean);
    // A float does not fit a Boolean slot. The call throws and the slot keeps true, as the check
    // further down shows.
    EXPECT_THROW(flag.SetValue(SerializedContent(1.5f)), InvalidCastException);
    // The kind has to change first; only then is a vector accepted.
    flag.SetParameterType(TypeOf<loom::Vec3>());
    flag.SetValue(SerializedContent(loom::Vec3{1, 2, 3}));
    EXPECT_EQ(flag.vector3Value, (loom::Vec3{1, 2, 3}));
    EXPECT_TRUE(flag.boolValue);  // the other slots keep what they held

    // Built from a type alone, the value starts with an empty slot of that kind.
    SerializedValue text(TypeOf<std::string>(), "text");
    EXPECT_EQ(std::get<std::string>(text.Value()), "");
    text.SetValue(SerializedContent(std::string("hi")));
    EXPECT_EQ(text.stringValue, "hi");
    // The general Enum type maps to Integer, while a concrete enumeration is rejected in the next
    // test.
    EXPECT_EQ(SerializedValue(TypeOf<Enum>(), "e").parameterType, SerializedType::Integer);

    // Kinds without a slot store and give nothing.
    SerializedValue none;
    // Index 0 is the empty alternative of the content variant.
    EXPECT_EQ(none.Value().index(), 0u);
    none.parameterType = SerializedType::Quaternion;
    // Unlike the mismatch above, this neither throws nor stores: without a slot the value is
    // dropped.
    none.SetValue(SerializedContent(3.0f));
    EXPECT_EQ(none.Value().index(), 0u);
}

TEST(SerializedValue, TypesWithoutKindAreRejected) {
    EXPECT_THROW(SerializedValue(TypeOf<double>(), "d"), KeyNotFoundException);
    EXPECT_THROW(SerializedValue(TypeOf<Colour>(), "c"), KeyNotFoundException);  // a concrete enumeration
    SerializedValue value;
    EXPECT_THROW(value.SetParameterType(TypeOf<Reward>()), KeyNotFoundException);
    // Empty content has no type to look up, so it fails with a different exception from an
    // unsupported type.
    EXPECT_THROW(SerializedValue(SerializedContent(), "empty"), ArgumentNullException);
}

TEST(JSONSerializedValue, ValueKeepsTypeNameAndTextAndComesBack) {
    JSONSerializedValue stored;
    stored.SetValue(ObjectOf(std::make_shared<Reward>(Reward{25, "chest"})));
    EXPECT_EQ(stored.type, "Tests.Reward");
    // Both sides are compared as parsed JSON, so spacing and key order do not matter.
    EXPECT_EQ(nlohmann::json::parse(stored.json), (nlohmann::json{{"coins", 25}, {"label", "chest"}}));

    // Only the two strings are carried over, as after loading an asset; OnAfterDeserialize has to
    // rebuild the value from them.
    JSONSerializedValue loaded;
    loaded.type = stored.type;
    loaded.json = stored.json;
    loaded.OnAfterDeserialize();
    // This points at the stored object itself, not at a copy, which is why the change to coins
    // below shows up in the text.
    auto reward = loaded.Value().As<Reward>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->coins, 25);
    EXPECT_EQ(reward->label, "chest");

    // Changes to the value reach the text before the asset is saved.
    reward->coins = 30;
    loaded.OnBeforeSerialize();
    EXPECT_EQ(nlohmann::json::parse(loaded.json)["coins"], 30);

    JSONSerializedValue number;
    number.SetValue(ObjectOf(std::make_shared<int>(5)));
    // A plain number is written as a bare JSON value without a wrapping object.
    EXPECT_EQ(number.json, "5");
    JSONSerializedValue back;
    back.type = number.type;
    back.json = number.json;
    back.OnAfterDeserialize();
    ASSERT_NE(back.Value().As<int>(), nullptr);
    EXPECT_EQ(*back.Value().As<int>(), 5);

    EXPECT_THROW(number.SetValue(Object()), ArgumentNullException);
}

TEST(JSONSerializedValue, TypesAreCreatedByNameOnlyThroughTheRegistry) {
    struct Case {
        const char* type;
        const char* json;
    };
    // A class that exists but was never registered, an unknown name, and text that does not fit.
    const Case rejected[] = {{"Tests.Unregistered", "{\"x\":1}"}, {"Tests.Missing", "{}"}, {"Tests.Reward", "[1,2"},
                             {"Tests.Reward", "42"}, {"System.Int32", "\"text\""}};
    for (const Case& c : rejected) {
        // A new collector for each case, so the count of one line belongs to that case alone.
        WarningLines warnings;
        JSONSerializedValue value;
        value.type = c.type;
        value.json = c.json;
        value.OnAfterDeserialize();
        EXPECT_FALSE(value.Value()) << c.type << " " << c.json;
        // A failed load leaves both strings untouched, so data that cannot be read now is not lost
        // when the asset is saved again.
        EXPECT_EQ(value.type, c.type);
        EXPECT_EQ(value.json, c.json);
        EXPECT_EQ(warnings.lines.size(), 1u) << c.type << " " << c.json;
    }

    // No type name: the text reads as a JSON tree.
    JSONSerializedValue tree;
    tree.json = "{\"a\":[1,2]}";
    tree.OnAfterDeserialize();
    ASSERT_NE(tree.Value().As<JsonTree>(), nullptr);
    EXPECT_EQ(tree.Value().As<JsonTree>()->value["a"][1], 2);
    // The type name was empty before loading and is filled in with the name of the tree type.
    EXPECT_EQ(tree.type, "Modules.General.Serialization.JsonTree");
}

class SerializeUtilityTest : public testing::Test {
protected:
    // Must stay the first member: members are initialised in declaration order, and the two below
    // create scene objects, which needs the running engine.
    loom::TestDriver driver_;
    Knight* reference_ = loom::SceneObject::Create("Reference")->AddComponent<Knight>();
    Knight* instance_ = loom::SceneObject::Create("Instance")->AddComponent<Knight>();
};

TEST_F(SerializeUtilityTest, DeepFieldsWalkUpTheBaseClasses) {
    const Type* knight = SerializeUtility::TypeOfObject(instance_);
    ASSERT_EQ(knight, &TypeOf<Knight>());
    std::vector<std::string> names;
    // Fields of the most derived class come first, each class in declaration order, and the base
    // class follows. scratch is missing because it is non-serialized.
    for (const auto* field : SerializeUtility::GetDeepFields(knight, Reflection::kInstanceMembers)) names.push_back(field->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"level", "title", "moves", "shared", "weight"}));
    EXPECT_NE(SerializeUtility::GetDeepField(knight, "weight", Reflection::kInstanceMembers), nullptr);
    // The same name is not found once the flags leave out non-public members.
    EXPECT_EQ(SerializeUtility::GetDeepField(knight, "weight", BindingFlags::Instance | BindingFlags::Public), nullptr);
    EXPECT_EQ(SerializeUtility::GetDeepField(knight, "nothing", Reflection::kInstanceMembers), nullptr);
}

TEST_F(SerializeUtilityTest, FindFieldsByAttributeIncludingDerivedAttributes) {
    instance_->level = 9;
    auto fields = SerializeUtility::FindFields(instance_, &TypeOf<SaveAttribute>());
    // level and weight carry only the derived marker and still count. scratch and moves drop out,
    // which leaves 4 fields.
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0].first, "level");
    EXPECT_EQ(*fields[0].second.As<int>(), 9);
    EXPECT_EQ(fields[1].first, "title");
    EXPECT_EQ(fields[2].first, "shared");
    EXPECT_EQ(fields[3].first, "weight");
    // The relation works one way: a search for the derived marker skips title and shared, which
    // carry only the base one.
    EXPECT_EQ(SerializeUtility::FindFields(instance_, &TypeOf<SpecialSave>()).size(), 2u);
    // A null attribute gives an empty list, not all fields.
    EXPECT_TRUE(SerializeUtility::FindFields(instance_, nullptr).empty());
}

TEST_F(SerializeUtilityTest, DiffListsChangedMarkedFieldsAsJson) {
    reference_->level = 3;
    instance_->level = 4;
    instance_->moves = {1, 2};  // not marked
    // The entry holds the value of the second object, so applying it moves the first one from 3 to
    // 4.
    const auto diff = SerializeUtility::DiffFields(reference_, instance_, &TypeOf<SaveAttribute>());
    ASSERT_EQ(diff.size(), 1u);
    EXPECT_EQ(diff[0].field, "level");
    EXPECT_EQ(diff[0].jsonValue, "4");

    // Applying it back makes the reference equal.
    diff[0].ApplyValue(reference_);
    EXPECT_EQ(reference_->level, 4);
    EXPECT_TRUE(SerializeUtility::DiffFields(reference_, instance_, &TypeOf<SaveAttribute>()).empty());
}

TEST_F(SerializeUtilityTest, ApplyValueIgnoresWhatDoesNotFit) {
    WarningLines warnings;
    SerializedField{"weight", "2.25"}.ApplyValue(instance_);
    EXPECT_FLOAT_EQ(instance_->weight, 2.25f);  // a base-class field
    // Wrong JSON kind, broken JSON, unknown field and null target: none of them throws, and level
    // keeps its initial 3.
    SerializedField{"level", "\"high\""}.ApplyValue(instance_);
    SerializedField{"level", "not json"}.ApplyValue(instance_);
    SerializedField{"missing", "1"}.ApplyValue(instance_);
    SerializedField{"level", "5"}.ApplyValue(nullptr);
    EXPECT_EQ(instance_->level, 3);
    // The whole list is replaced by the one in the text.
    SerializedField{"moves", "[3,1]"}.ApplyValue(instance_);
    EXPECT_EQ(instance_->moves, (std::vector<int>{3, 1}));
}

TEST(ReflectionHelper, PropertiesAndFieldsByName) {
    Counter counter;
    const Type* type = &TypeOf<Counter>();
    // Passing an object selects instance members; passing null selects static ones.
    EXPECT_NE(ReflectionHelper::GetPropertyInfo(type, &counter, "Count"), nullptr);
    EXPECT_EQ(ReflectionHelper::GetPropertyInfo(type, &counter, "Created"), nullptr);  // static, object given
    EXPECT_NE(ReflectionHelper::GetPropertyInfo(type, nullptr, "Created"), nullptr);
    EXPECT_EQ(ReflectionHelper::GetPropertyInfo(nullptr, &counter, "Count"), nullptr);

    ReflectionHelper::SetPropertyValue(type, &counter, "Count", ObjectOf(std::make_shared<int>(4)));
    EXPECT_EQ(counter.count, 4);
    EXPECT_EQ(ReflectionHelper::GetPropertyValue<int>(type, &counter, "Count"), 4);
    // An unknown name gives nullopt, but a property of another type throws, so the two mistakes
    // can be told apart.
    EXPECT_EQ(ReflectionHelper::GetPropertyValue<int>(type, &counter, "Nope"), std::nullopt);
    EXPECT_THROW(ReflectionHelper::GetPropertyValue<std::string>(type, &counter, "Count"), InvalidCastException);
    // Setting an unknown property is silently ignored; the check is that nothing is thrown.
    ReflectionHelper::SetPropertyValue(type, &counter, "Nope", ObjectOf(std::make_shared<int>(1)));

    // Field access by name also reaches count, although it is declared non-public.
    ReflectionHelper::SetFieldValue(type, &counter, "count", ObjectOf(std::make_shared<int>(6)));
    EXPECT_EQ(ReflectionHelper::GetFieldValue<int>(type, &counter, "count"), 6);
    Counter::created = 2;
    EXPECT_EQ(ReflectionHelper::GetFieldValue<int>(type, nullptr, "created"), 2);
    EXPECT_EQ(ReflectionHelper::GetPropertyValue<int>(type, nullptr, "Created"), 2);

    // Members of a base class, through the derived class.
    BigCounter big;
    big.count = 11;
    // The property is declared for Counter only, so the lookup has to climb from the derived type
    // and then read from the same object.
    EXPECT_EQ(ReflectionHelper::GetPropertyValue<int>(&TypeOf<BigCounter>(), &big, "Count"), 11);
    EXPECT_EQ(ReflectionHelper::GetFieldValue<int>(&TypeOf<BigCounter>(), &big, "extra"), 7);
}

TEST(ReflectionHelper, DelegatesBindOrFail) {
    Counter counter;
    const Type* type = &TypeOf<Counter>();
    // The last argument chooses how a failed binding is reported: true throws, false returns an
    // empty delegate. Both delegates are bound to counter, so a value set through one is read back
    // through the other.
    auto get = ReflectionHelper::CreateDelegateToPropertyGet<int>(type, &counter, "Count", true);
    auto set = ReflectionHelper::CreateDelegateToPropertySet<int>(type, &counter, "Count", true);
    set(12);
    EXPECT_EQ(counter.count, 12);
    EXPECT_EQ(get(), 12);
    // Types must match exactly; an int property is not converted to float.
    EXPECT_FALSE(ReflectionHelper::CreateDelegateToPropertyGet<float>(type, &counter, "Count", false));
    EXPECT_THROW(ReflectionHelper::CreateDelegateToPropertyGet<float>(type, &counter, "Count", true), ArgumentException);

    auto describe = ReflectionHelper::CreateDelegateToMethod<std::string(int)>(
        type, "Describe", BindingFlags::Instance | BindingFlags::Public, true, &counter);
    // The count of 12 set above times 3 gives 36, returned as text.
    EXPECT_EQ(describe(3), "36");
    EXPECT_FALSE((ReflectionHelper::CreateDelegateToMethod<std::string(float)>(
        type, "Describe", BindingFlags::Instance | BindingFlags::Public, false, &counter)));
    // Describe is an instance method, so a search limited to static members does not find it.
    EXPECT_FALSE((ReflectionHelper::CreateDelegateToMethod<std::string(int)>(
        type, "Describe", BindingFlags::Static | BindingFlags::Public, false, &counter)));
    // A static method is bound without a target object.
    auto twice = ReflectionHelper::CreateDelegateToMethod<int(int)>(type, "Twice", BindingFlags::Static | BindingFlags::Public,
                                                                   true, nullptr);
    EXPECT_EQ(twice(21), 42);

    // Without a signature the delegate takes a list of wrapped arguments and returns a wrapped
    // result, so a wrong argument type is no longer caught by the compiler. Here 5 * 2 gives 10.
    auto loose = ReflectionHelper::CreateDelegateToMethod(type, "Twice", BindingFlags::Static | BindingFlags::Public);
    const Object args[] = {ObjectOf(std::make_shared<int>(5))};
    EXPECT_EQ(*loose(args).As<int>(), 10);
    EXPECT_FALSE(ReflectionHelper::CreateDelegateToMethod(type, "Nothing", BindingFlags::Static | BindingFlags::Public));
}

}  // namespace
