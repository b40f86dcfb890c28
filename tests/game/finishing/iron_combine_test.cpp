#include "game/finishing/iron_combine.h"

#include <gtest/gtest.h>

#include "tests/game/finishing/validation_fixture.h"

namespace kivo {
namespace {

using test::kBlue;
using test::kRed;
using IronCombineValidationTest = test::ValidationFixture<>;

TEST_F(IronCombineValidationTest, ComparesAColouredPatternAndKeepsTheResult) {
    Want(1, 2, kRed);
    Place(1, 2, kRed);
    EXPECT_TRUE(iron_->Validation());
    EXPECT_TRUE(iron_->patternValidation);
    Place(3, 4, kRed);
    EXPECT_FALSE(iron_->Validation());
    EXPECT_FALSE(iron_->patternValidation);
    EXPECT_EQ(Marked(), (std::vector<Vec3>{MarkerAt(3, 4)}));
}

TEST_F(IronCombineValidationTest, AFreeBoardOrAGrayscalePatternIsNotCompared) {
    struct Case {
        const char* patternFile;
        bool grayscale;
    };
    Want(1, 2, kRed);
    Place(3, 4, kBlue);
    for (const Case& c : {Case{"", false}, Case{"hjerte", true}, Case{"", true}}) {
        SCOPED_TRACE(std::string(c.patternFile) + (c.grayscale ? " grayscale" : ""));
        PublicStaticVars::patternFile = c.patternFile;
        PublicStaticVars::doGrayScalePattern = c.grayscale;
        for (bool before : {false, true}) {
            iron_->patternValidation = before;
            EXPECT_TRUE(iron_->Validation());
            EXPECT_EQ(iron_->patternValidation, before);
        }
    }
    EXPECT_EQ(fx_->curError, 0);
}

}  // namespace
}  // namespace kivo
