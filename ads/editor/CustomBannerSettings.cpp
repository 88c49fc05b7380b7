/*
 * Resolves the banner's pixel density and describes its fields for reading and writing as JSON.
 * The field list ties each JSON name to a member, so a new member needs an entry here to be loaded
 * and saved.
 */
#include "ads/editor/CustomBannerSettings.h"

namespace Modules::Advertising {

CustomBannerSettings::CustomBannerSettings(BannerSizeType sizeType_, BannerPosition position_,
                                           loom::Vec2 customBannerSize_, bool useNotchArea_, float notchAreaSize_,
                                           bool useHomeButtonArea_, float homeButtonAreaSize_,
                                           DeviceDPI currentDeviceDPI_, std::int32_t customDeviceDPI_)
    : sizeType(sizeType_),
      position(position_),
      customBannerSize(customBannerSize_),
      useNotchArea(useNotchArea_),
      notchAreaSize(notchAreaSize_),
      useHomeButtonArea(useHomeButtonArea_),
      homeButtonAreaSize(homeButtonAreaSize_),
      currentDeviceDPI(currentDeviceDPI_),
      customDeviceDPI(customDeviceDPI_) {}

// The enumerators carry their density as their value, so a cast is enough: IphoneXr gives 324.
// Custom's own 465 is only a marker and does not go through the cast: Custom with customDeviceDPI
// 300 gives 300, and with 0 it gives kFallbackDpi.
std::int32_t CustomBannerSettings::CurrentDeviceDPI() const {
    if (currentDeviceDPI != DeviceDPI::Custom && currentDeviceDPI != DeviceDPI::None) {
        return static_cast<std::int32_t>(currentDeviceDPI);
    }
    return customDeviceDPI != 0 ? customDeviceDPI : kFallbackDpi;
}

const General::FieldList<CustomBannerSettings>& ModulesFieldsOf(General::TypeTag<CustomBannerSettings>) {
    using C = CustomBannerSettings;
    // Built by the lambda on the first call and kept for the rest of the run, so the returned
    // reference stays valid.
    static const General::FieldList<C> fields = [] {
        General::FieldList<C> list;
        // The list is flat, so the inherited fields have to be added explicitly, ahead of the
        // banner's own.
        General::AppendBaseFields<C, AdModuleSettings>(list);
        list.push_back(General::MakeField<C>("sizeType", &C::sizeType));
        list.push_back(General::MakeField<C>("position", &C::position));
        // The size as {"x": ..., "y": ...}.
        General::FieldInfo<C> size;
        size.name = "customBannerSize";
        // A component missing from the JSON keeps its present value: {"x": 320} read over (0, 0)
        // gives (320, 0). A value that is not an object gives a warning and leaves both components
        // alone.
        size.decode = [](C& object, const nlohmann::json& json, const std::string& path) {
            if (!json.is_object()) {
                General::detail::FieldWarning(path, "expected an object");
                return;
            }
            if (auto x = json.find("x"); x != json.end()) General::FieldCodec<float>::Decode(*x, object.customBannerSize.x, path + ".x");
            if (auto y = json.find("y"); y != json.end()) General::FieldCodec<float>::Decode(*y, object.customBannerSize.y, path + ".y");
        };
        // Here json is the enclosing object, while decode receives the field's own value; that is
        // why the name is written out again and must match size.name.
        size.encode = [](const C& object, nlohmann::json& json) {
            json["customBannerSize"] = {{"x", object.customBannerSize.x}, {"y", object.customBannerSize.y}};
        };
        list.push_back(std::move(size));
        list.push_back(General::MakeField<C>("useNotchArea", &C::useNotchArea));
        list.push_back(General::MakeField<C>("notchAreaSize", &C::notchAreaSize));
        list.push_back(General::MakeField<C>("useHomeButtonArea", &C::useHomeButtonArea));
        list.push_back(General::MakeField<C>("homeButtonAreaSize", &C::homeButtonAreaSize));
        list.push_back(General::MakeField<C>("currentDeviceDPI", &C::currentDeviceDPI));
        list.push_back(General::MakeField<C>("customDeviceDPI", &C::customDeviceDPI));
        return list;
    }();
    return fields;
}

}  // namespace Modules::Advertising
