#pragma once

namespace Modules::General::Abstraction {

// Marks every class whose objects the A/B test service fills from the experiment manifest.
class IAbTestData {
public:
    virtual ~IAbTestData() = default;
};

// Marks the test data that the advertising manager reads.
class IAdvertisingAbTestData : public virtual IAbTestData {};

}  // namespace Modules::General::Abstraction
