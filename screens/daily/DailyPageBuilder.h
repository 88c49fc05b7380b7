#pragma once

namespace loom {
class SceneObject;
}  // namespace loom
class DailyViewController;

// The Daily page's objects in the product's look: the header line, the block of ten day cells and
// the line that names tomorrow's bonus, wired to a DailyViewController on `content`.
namespace DailyPageBuilder {

DailyViewController* Build(loom::SceneObject* content);

}  // namespace DailyPageBuilder
