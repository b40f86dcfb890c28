/*
 * Drives PopulateGallery through opening, showing, paging and deleting, and checks pages, places
 * and files. A test writes piece files, calls OpenMenu, after which they are counted, and then
 * ToggleGalleryContent(true), which builds the first page into pearlList with piece k on marker k.
 * NextPearls, PrevPearls and RemovePearlObj then change the page, and the paths on it are compared
 * with slices of the list sorted newest first. A page change has to wait out the lock left by the
 * one before.
 */
#include "game/finishing/populate_gallery.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/device/busy_indicator.h"
#include "engine/math/rotation.h"
#include "tests/game/finishing/gallery_fixture.h"

namespace kivo::test {
namespace {

const Vec3 kPlanetCentre{0.0f, -0.8f, 0.0f};

// Compares axis by axis within 1e-4, because the expected places are written with only four or
// five decimals.
void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what) {
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(actual[axis], expected[axis], 1e-4f) << what << ", axis " << axis;
}

// The gallery's listing, pages and deletions over piece files in the data folder.
class PopulateGalleryTest : public GalleryFixture {
protected:
    // The paths newest first, as the gallery orders them.
    static std::vector<std::string> NewestFirst(std::vector<std::string> paths) {
        // The names start with the date, year first and zero-padded, so descending text order is
        // newest first: 20240102 comes before 20240101.
        std::sort(paths.begin(), paths.end(), std::greater<>());
        return paths;
    }
    // The end is clamped to the list, so a last page may be short: 11 paths from index 10 with
    // count 10 give one path. The start is not clamped, so first must not exceed paths.size().
    static std::vector<std::string> Slice(const std::vector<std::string>& paths, std::size_t first, std::size_t count) {
        return {paths.begin() + first, paths.begin() + std::min(paths.size(), first + count)};
    }
    // The places are named by their index, so the name of the piece's parent tells which place it
    // sits on.
    std::string PlaceOf(const Ref<GameObject>& piece) const {
        const Transform* place = piece->transform().parent();
        return place != nullptr ? place->gameObject().name() : "(none)";
    }
    // Lets the page lock run out.
    void WaitOutPageLock() { world_.StepSeconds(PopulateGallery::kPageLockSeconds + 0.05); }
};

TEST_F(PopulateGalleryTest, CreationCountsTheTopFolderPieceFilesAndSetsUpThePlanetAndTheTenPlaces) {
    WritePieces(3);
    ASSERT_TRUE(CreateDirectory(PiecePath("old")).Ok());
    // Neither a piece in a subfolder nor one with another extension may count, so the total stays
    // 3 with five files on disk.
    WritePiece("old/20230101_000000.bytes", PieceWithBeads(1));
    WritePiece("20230101_000000.txt", PieceWithBeads(1));
    OpenMenu();

    EXPECT_EQ(gallery_->NumberOfGalleryItems(), 3);
    EXPECT_EQ(gallery_->pearlPath, data_.path() + "/Pearls/");
    EXPECT_EQ(planet_->position(), kPlanetCentre);
    EXPECT_EQ(gallery_->rainbowObj->position(), kPlanetCentre);
    EXPECT_EQ(gallery_->rainbowRotator->position(), kPlanetCentre);
    EXPECT_LT(Angle(planet_->localRotation(), Euler(0.0f, 213.5f, 90.0f)), 0.01f);
    EXPECT_FALSE(gallery_->galleryParent->gameObject().activeSelf());
    EXPECT_TRUE(gallery_->pearlList.empty()) << "the first page waits for the first show";

    const Vec3 places[] = {{1.4595f, 0.09944f, -2.2293f},  {2.86857f, -0.6114f, 0.79994f}, {-2.6225f, -1.5883f, -1.6651f},
                           {-0.0134f, -2.9479f, -2.7498f}, {2.35569f, -3.3398f, -0.8508f}, {0.78751f, -3.6186f, 2.13292f},
                           {0.51065f, -0.2259f, 2.78825f}, {-2.3778f, -0.3412f, 1.63134f}, {-1.5129f, 1.20401f, -0.2396f},
                           {-1.6939f, -4.0864f, 0.31466f}};
    ASSERT_EQ(gallery_->markers.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        const Transform& place = gallery_->markers[k]->transform();
        EXPECT_EQ(place.gameObject().name(), std::to_string(k));
        EXPECT_EQ(place.parent(), gallery_->galleryParent.Get());
        EXPECT_EQ(place.localScale(), Vec3(0.1f));
        ExpectNear(place.position(), places[k], "place");
    }
}

TEST_F(PopulateGalleryTest, WithoutPieceFilesTheFolderIsMadeAndTheGalleryStaysEmpty) {
    OpenMenu();
    EXPECT_TRUE(DirectoryExists(data_.path() + "/Pearls"));
    EXPECT_EQ(gallery_->NumberOfGalleryItems(), 0);

    gallery_->ToggleGalleryContent(true);

    EXPECT_TRUE(log_.Contains("no files available"));
    EXPECT_FALSE(Shown(gallery_->openGalleryBtn));
    EXPECT_FALSE(Shown(gallery_->pearlsNextBtn));
    EXPECT_FALSE(Shown(gallery_->pearlsPrevBtn));
    EXPECT_TRUE(gallery_->pearlList.empty());
    EXPECT_EQ(gallery_->ReturnFirstObj(), nullptr);
    EXPECT_EQ(LiveObjectsNamed("IronedPearls"), 0);
    EXPECT_TRUE(gallery_->galleryParent->gameObject().activeSelf());
}

TEST_F(PopulateGalleryTest, TheNewerFileNameIsTheFirstPiece) {
    // The older piece has the later time of day, so the date has to decide first: 0102_090000
    // comes before 0101_120000.
    WritePiece("20240101_120000.bytes", PieceWithBeads(2));
    const std::string newer = WritePiece("20240102_090000.bytes", PieceWithBeads(3));
    OpenMenu();
    gallery_->ToggleGalleryContent(true);

    ASSERT_NE(gallery_->ReturnFirstObj(), nullptr);
    EXPECT_EQ(gallery_->ReturnFirstObj()->GetComponent<PearlProperties>()->GetFilePath(), newer);
    EXPECT_EQ(gallery_->ReturnFirstObj(), gallery_->pearlList.front());
}

// The place turns its piece (towards the camera, where there is one); the piece only sits on
// it, mirrored in x.
TEST_F(PopulateGalleryTest, EachPieceSitsOnItsPlaceTakingItsTurnAndMirrored) {
    WritePieces(10);
    OpenMenu();
    gallery_->ToggleGalleryContent(true);

    ASSERT_EQ(gallery_->pearlList.size(), 10u);
    for (std::size_t k = 0; k < 10; ++k) {
        SCOPED_TRACE("place " + std::to_string(k));
        const Transform& piece = gallery_->pearlList[k]->transform();
        EXPECT_EQ(piece.parent(), &gallery_->markers[k]->transform());
        EXPECT_EQ(piece.localPosition(), Vec3(0.0f));
        EXPECT_EQ(piece.localRotation(), kIdentityRotation);
        // The negative x mirrors the piece, and the magnitude 10 cancels the place's own scale of
        // 0.1, since 10 times 0.1 is 1.
        EXPECT_EQ(piece.localScale(), Vec3(-10.0f, 10.0f, 10.0f)) << "the piece keeps its size, mirrored in x";
    }
}

TEST_F(PopulateGalleryTest, AFileThatIsNotAPieceIsCountedLoggedAndSkippedWithoutAGap) {
    const std::vector<std::string> pieces = NewestFirst(WritePieces(3));
    // The file is counted, giving 4, and turns out unreadable only when the page is built. Had it
    // kept a place, the three pieces would not sit on places 0 to 2.
    ASSERT_TRUE(WriteAllText(PiecePath("20240105_000000.bytes"), "not a piece at all").Ok());
    OpenMenu();
    EXPECT_EQ(gallery_->NumberOfGalleryItems(), 4);

    gallery_->ToggleGalleryContent(true);

    EXPECT_EQ(log_.Count("no files available"), 0);
    EXPECT_TRUE(log_.ContainsText("Failed to load file. Reason: " + PiecePath("20240105_000000.bytes")));
    EXPECT_EQ(PagePaths(*gallery_), pieces);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(PlaceOf(gallery_->pearlList[k]), std::to_string(k));
}

TEST_F(PopulateGalleryTest, DeletingTheOnlyPieceOfPageTwoGoesBackToPageOneAtOnce) {
    // Ten pieces fill a page, so 11 put exactly one, sorted[10], on page two.
    const std::vector<std::string> sorted = NewestFirst(WritePieces(11));
    OpenMenu();
    gallery_->ToggleGalleryContent(true);
    gallery_->NextPearls();
    WaitOutPageLock();
    ASSERT_EQ(PagePaths(*gallery_), std::vector<std::string>{sorted[10]});

    // With page two empty, the gallery starts again at index 0. The 10 files left fit on one page,
    // so both buttons are hidden.
    gallery_->RemovePearlObj(gallery_->pearlList.front().Get(), sorted[10]);

    EXPECT_FALSE(FileExists(sorted[10]));
    EXPECT_EQ(gallery_->curFirstGalleryObj, 0);
    EXPECT_EQ(PagePaths(*gallery_), Slice(sorted, 0, 10));
    EXPECT_FALSE(Shown(gallery_->pearlsPrevBtn));
    EXPECT_FALSE(Shown(gallery_->pearlsNextBtn));
    EXPECT_FALSE(BusyIndicator::isRunning());
    // The count is taken after a step, by when the deleted piece is gone: 10 live pieces, not 11.
    world_.Step();
    EXPECT_EQ(LiveObjectsNamed("IronedPearls"), 10);
}

TEST_F(PopulateGalleryTest, DeletingOnPageOneKeepsTheOthersInPlaceUntilTheGalleryCloses) {
    const std::vector<std::string> sorted = NewestFirst(WritePieces(3));
    OpenMenu();
    gallery_->ToggleGalleryContent(true);
    // These copies outlive the changes to pearlList. A Ref to a destroyed object compares equal to
    // nullptr, which shows below which pieces are gone.
    const std::vector<Ref<GameObject>> before = gallery_->pearlList;

    gallery_->RemovePearlObj(before[1].Get(), sorted[1]);
    world_.Step();

    EXPECT_FALSE(FileExists(sorted[1]));
    EXPECT_EQ(before[1], nullptr);
    EXPECT_EQ(gallery_->pearlList, (std::vector<Ref<GameObject>>{before[0], before[2]}));
    EXPECT_EQ(PlaceOf(before[2]), "2") << "no piece moves up while the gallery is open";
    EXPECT_EQ(gallery_->NumberOfGalleryItems(), 3);

    // Closing rebuilds the page from the files left, so sorted[2] moves from place 2 to place 1 on
    // a new object, and the count drops from 3 to 2.
    gallery_->ToggleGalleryContent(false);
    world_.Step();

    EXPECT_FALSE(gallery_->galleryParent->gameObject().activeSelf());
    EXPECT_EQ(PagePaths(*gallery_), (std::vector<std::string>{sorted[0], sorted[2]}));
    EXPECT_EQ(before[0], nullptr) << "the page is built anew";
    EXPECT_EQ(PlaceOf(gallery_->pearlList[1]), "1");
    EXPECT_EQ(gallery_->NumberOfGalleryItems(), 2);

    gallery_->ToggleGalleryContent(true);
    EXPECT_EQ(PagePaths(*gallery_), (std::vector<std::string>{sorted[0], sorted[2]})) << "showing again builds nothing";
}

TEST_F(PopulateGalleryTest, APageChangeWithinHalfASecondOfTheLastIsIgnoredAndSpinningWaitsForIt) {
    const std::vector<std::string> sorted = NewestFirst(WritePieces(11));
    OpenMenu();
    gallery_->ToggleGalleryContent(true);

    gallery_->NextPearls();
    EXPECT_TRUE(lock_->inputLock);
    EXPECT_FALSE(BusyIndicator::isRunning());
    world_.StepSeconds(0.4);
    // Pressed 0.4 s after NextPearls, inside the half-second lock, so the page stays.
    gallery_->PrevPearls();
    EXPECT_EQ(PagePaths(*gallery_), std::vector<std::string>{sorted[10]}) << "the second press came too soon";
    EXPECT_TRUE(lock_->inputLock);

    // Now 0.55 s have passed since NextPearls but only 0.15 s since the ignored press, so a free
    // lock shows that an ignored press does not restart it.
    world_.StepSeconds(0.15);
    EXPECT_FALSE(lock_->inputLock);
    EXPECT_FALSE(gallery_->setupLock);
    gallery_->PrevPearls();
    EXPECT_EQ(PagePaths(*gallery_), Slice(sorted, 0, 10));
}

TEST_F(PopulateGalleryTest, PagingOnAfterADeletionOnPageOneShowsTheLastPageNotAnEmptyOne) {
    const std::vector<std::string> sorted = NewestFirst(WritePieces(11));
    OpenMenu();
    gallery_->ToggleGalleryContent(true);
    gallery_->RemovePearlObj(gallery_->pearlList.front().Get(), sorted[0]);
    ASSERT_TRUE(Shown(gallery_->pearlsNextBtn)) << "the buttons stay as they were until a refresh";

    // A plain step forward would start at index 10, past the last of the 10 files left. The page
    // starts at 0 instead and shows sorted[1] to sorted[10].
    gallery_->NextPearls();

    EXPECT_EQ(PagePaths(*gallery_), Slice(sorted, 1, 10));
    EXPECT_EQ(gallery_->curFirstGalleryObj, 0);
    EXPECT_FALSE(Shown(gallery_->pearlsPrevBtn));
    EXPECT_FALSE(Shown(gallery_->pearlsNextBtn));
}

}  // namespace
}  // namespace kivo::test
