#pragma once
// The running data core as the identity tests need it: the data core, the
// stand-in application object with its message bus, the data-objects provider
// and one registered project root with ID 1.
#include "AppBusStandin.h"
#include "IQuorDataObjects.h"
#include "QuorData.h"
#include "TreeFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace identtest {

class IdentFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Bo_ns::InitQuorData();
        app = std::make_unique<Quorapp::TAppBusStandin>();
        ASSERT_TRUE(Bo_ns::InitDataObjectsProvider());
        root = std::make_unique<TNode>(nullptr, 1);
        Bo_ns::QuorDataObjects->RegisterRoot(root.get(), true);
    }

    void TearDown() override
    {
        root.reset();
        Bo_ns::DeinitDataObjectsProvider();
        app.reset();
        Bo_ns::DeinitQuorData();
    }

    std::unique_ptr<Quorapp::TAppBusStandin> app;
    std::unique_ptr<TNode> root;
};

} // namespace identtest
