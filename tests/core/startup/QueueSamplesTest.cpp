/*
 * Runs the sample services through a real queue and compares what they log, line by line, with the
 * expected sequence. The fixture registers the template that ServiceC is made from and captures
 * the log before a test starts its queue. One test lets the sample component drive the queue, the
 * other fills it by hand with a mock in ServiceA's place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ioc/ServiceContainer.h"
#include "core/startup/InitializationQueue.h"
#include "core/startup/samples/ServiceA.h"
#include "core/startup/samples/ServiceB.h"
#include "core/startup/samples/ServiceC.h"
#include "core/startup/samples/TestInitializationQueue.h"
#include "engine/os/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/scene/Templates.h"

using namespace Modules::General;
using namespace Modules::General::Samples;

namespace {

class QueueSamplesTest : public ::testing::Test {
protected:
    // ServiceC is a component, so it needs a scene object; this template supplies one, under the
    // name that the sample's last log line prints.
    QueueSamplesTest() {
        loom::Templates::Register("ServiceCTemplate", [](loom::SceneObject* parent) {
            auto* root = loom::SceneObject::Create("ServiceC", parent);
            root->AddComponent<ServiceC>();
            return root;
        });
    }
    ~QueueSamplesTest() override { loom::Templates::Unregister("ServiceCTemplate"); }

    // The sample's lines, in order, without the engine's own.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        // Lines are picked by text: a new log line containing "Service" or "queue" would change
        // the expected lists.
        for (const auto& line : log_.Lines())
            if (line.text.find("Service") != std::string::npos || line.text.find("queue") != std::string::npos)
                out.push_back(line.text);
        return out;
    }

    loom::TestDriver driver_;
    loom::LogCapture log_;
    Ioc::ServiceContainer container_;
    InitializationQueue queue_{container_};
};

TEST_F(QueueSamplesTest, DeclaredOrderDecidesTheStartAndEveryServiceAnswersAtTheEnd) {
    // Registration runs C, B, A, although the opening lines name A before B. The closing calls
    // come after all three registrations, and no frame has to run for it.
    loom::SceneObject::Create("Samples")->AddComponent<TestInitializationQueue>("ServiceCTemplate", queue_, container_);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"ServiceA", "ServiceB", "ServiceC::registered", "ServiceB:: register",
                                                 "ServiceA:: register", "ServiceA::Test", "ServiceB::Test",
                                                 "ServiceC object: ServiceC"}));
}

TEST_F(QueueSamplesTest, TheMockTakesServiceAsPlaceUnderTheSameOrderAndBinding) {
    // The mock is added first but B registers first, so the mock keeps ServiceA's later place. The
    // lookup through IServiceA then yields the mock, as its own Test line proves.
    queue_.AddService<ServiceAMock>().AddService<ServiceB>().Apply();
    auto a = container_.GetService<IServiceA>();
    ASSERT_NE(a, nullptr);
    a->Test();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"ServiceB", "ServiceB:: register", "ServiceAMock::Test"}));
}

}  // namespace
