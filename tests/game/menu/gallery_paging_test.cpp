#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/finishing/populate_gallery.h"
#include "tests/game/menu/menu_fixture.h"

namespace kivo::test {
namespace {

struct PageView {
    std::size_t pieces;
    bool prev;
    bool next;
};

struct PagingCase {
    int files;
    std::vector<PageView> pages;
};

// The gallery's pages over piece files in the data folder, in the gallery view of the real menu,
// turned with its page buttons.
class GalleryPagingTest : public MenuFixture, public ::testing::WithParamInterface<PagingCase> {
protected:
    void EnterGalleryView() {
        EnterMenu();
        StepSeconds(MainMenuController::kSwitchSeconds + 0.1);
        TapUi("OpenGalleryButton");
        StepSeconds(MainMenuController::kSwitchSeconds + 0.1);
    }
    // Taps the page button and lets the page lock run out.
    void TurnPage(std::string_view button) {
        TapUi(button);
        StepSeconds(PopulateGallery::kPageLockSeconds + 0.05);
    }
    static std::string PlaceOf(const Ref<GameObject>& piece) {
        const Transform* place = piece->transform().parent();
        return place != nullptr ? place->gameObject().name() : "(none)";
    }
    // The page's view: its pieces newest first, each on its own place, and the page buttons.
    void ExpectPage(const std::vector<std::string>& newestFirst, std::size_t page, const PageView& view) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        const auto first = newestFirst.begin() + static_cast<std::ptrdiff_t>(page * 10);
        EXPECT_EQ(PagePaths(*gallery_), std::vector<std::string>(first, first + static_cast<std::ptrdiff_t>(view.pieces)));
        ASSERT_EQ(gallery_->pearlList.size(), view.pieces);
        for (std::size_t k = 0; k < view.pieces; ++k) EXPECT_EQ(PlaceOf(gallery_->pearlList[k]), std::to_string(k));
        EXPECT_EQ(Shown(gallery_->pearlsPrevBtn), view.prev);
        EXPECT_EQ(Shown(gallery_->pearlsNextBtn), view.next);
    }
};

// Pages of ten, newest first; the buttons show where there is a page to turn to, and the pages
// before are gone. Back from the last page, the one before it shows again.
TEST_P(GalleryPagingTest, PagesOfTenNewestFirstWithTheirPageButtons) {
    const PagingCase& paging = GetParam();
    std::vector<std::string> newestFirst = WritePieces(paging.files);
    std::sort(newestFirst.begin(), newestFirst.end(), std::greater<>());
    EnterGalleryView();
    EXPECT_EQ(gallery_->NumberOfGalleryItems(), paging.files);

    for (std::size_t page = 0; page < paging.pages.size(); ++page) {
        if (page > 0) TurnPage("NextPearls");
        ExpectPage(newestFirst, page, paging.pages[page]);
    }
    world_.Step();
    EXPECT_EQ(ObjectsNamed("IronedPearls"), static_cast<int>(paging.pages.back().pieces)) << "the pages before are gone";

    if (paging.pages.size() < 2) return;
    TurnPage("PrevPearls");
    ExpectPage(newestFirst, paging.pages.size() - 2, paging.pages[paging.pages.size() - 2]);
}

INSTANTIATE_TEST_SUITE_P(FileCounts, GalleryPagingTest,
                         ::testing::Values(PagingCase{1, {{1, false, false}}}, PagingCase{10, {{10, false, false}}},
                                           PagingCase{11, {{10, false, true}, {1, true, false}}},
                                           PagingCase{21, {{10, false, true}, {10, true, true}, {1, true, false}}}),
                         [](const auto& info) { return std::to_string(info.param.files) + "Files"; });

}  // namespace
}  // namespace kivo::test
