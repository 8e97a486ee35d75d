#pragma once
// The running data core as the identity tests need it: the started application
// object (with the data core, its message bus and the data-objects provider)
// and one registered project root with ID 1.
#include "IQuorDataObjects.h"
#include "TestQuorApp.h"
#include "TreeFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace identtest {

class IdentFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app = std::make_unique<TestQuorApp>();
        ASSERT_NE(Bo_ns::QuorDataObjects, nullptr);
        root = std::make_unique<TNode>(nullptr, 1);
        Bo_ns::QuorDataObjects->RegisterRoot(root.get(), true);
    }

    void TearDown() override
    {
        root.reset();
        app.reset();
    }

    std::unique_ptr<TestQuorApp> app;
    std::unique_ptr<TNode> root;
};

} // namespace identtest
