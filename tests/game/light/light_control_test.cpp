/*
 * Follows a switch of the light from LightControl to the behaviours that change materials or show
 * and hide objects. AddSwitch makes a drawn object with a lit and a dark material, the fixture's
 * Toggle switches the light, and the tests then compare the material each renderer holds. A
 * listener is told when it is listed or sits on an active object below one of the two roots; one
 * created in the dark must find its look by itself. CombinedPearlsTest adds a piece whose parts
 * are separate child objects.
 */
#include "game/light/light_control.h"

#include <gtest/gtest.h>

#include "game/light/combined_pearls_light_behaviour.h"
#include "game/light/switch_material_on_light_toggle.h"
#include "tests/game/light/light_fixture.h"

namespace kivo {
namespace {

class LightControlTest : public test::LightFixture {
protected:
    // A null parent puts the object outside both roots, where a switch reaches it only through the
    // list.
    SwitchMaterialOnLightToggle* AddSwitch(Scene& scene, const std::string& name, Transform* parent) {
        auto* listener = Drawn(scene, name, parent)->AddComponent<SwitchMaterialOnLightToggle>();
        listener->lightMaterial = lit_;
        listener->darkMaterial = dark_;
        return listener;
    }

    // The tests compare pointers, so these two objects are told apart by identity and need no
    // differing properties.
    std::shared_ptr<Material> lit_ = std::make_shared<Material>("Lit");
    std::shared_ptr<Material> dark_ = std::make_shared<Material>("Dark");
};

TEST_F(LightControlTest, TwoSwitchesGiveBackTheLitLookWithTwoSoundsAndTheGlowOff) {
    GameObject* listener = nullptr;
    // root_ is read while the build runs, after the fixture has created it; before BuildScene it
    // is still null.
    BuildScene([&](Scene& scene) { listener = &AddSwitch(scene, "Peg", root_)->gameObject(); });
    EXPECT_TRUE(light_->IsLightOn());
    EXPECT_FALSE(glow_->enabled()) << "the scene starts lit, so the post-effect is off";
    EXPECT_EQ(MaterialOf(*listener), lit_);

    Toggle();
    EXPECT_FALSE(light_->IsLightOn());
    EXPECT_TRUE(glow_->enabled());
    EXPECT_EQ(MaterialOf(*listener), dark_);
    // The count adds up over the test, so it goes from 1 here to 2 after the second switch.
    EXPECT_EQ(SwitchSounds(), 1);

    Toggle();
    EXPECT_TRUE(light_->IsLightOn());
    EXPECT_FALSE(glow_->enabled());
    EXPECT_EQ(MaterialOf(*listener), lit_);
    EXPECT_EQ(SwitchSounds(), 2);
}

TEST_F(LightControlTest, ASilentSwitchPlaysNoSound) {
    BuildScene();
    Toggle(true);
    EXPECT_FALSE(light_->IsLightOn());
    EXPECT_TRUE(glow_->enabled());
    EXPECT_EQ(SwitchSounds(), 0);
}

TEST_F(LightControlTest, TellsTheListedListenersAndThoseOnActiveObjectsBelowBothRoots) {
    GameObject* listed = nullptr;
    GameObject* hidden = nullptr;
    GameObject* deep = nullptr;
    GameObject* button = nullptr;
    GameObject* elsewhere = nullptr;
    BuildScene([&](Scene& scene) {
        listed = &AddSwitch(scene, "Listed", nullptr)->gameObject();
        // This object has no parent, so the list is the only way the switch can reach it.
        light_->lightBehaviours.push_back(listed->GetComponent<SwitchMaterialOnLightToggle>());
        hidden = &AddSwitch(scene, "Hidden", root_)->gameObject();
        // The group puts Deep two levels below the root, which shows that the search goes past
        // direct children.
        Transform& group = scene.CreateGameObject("Group", root_)->transform();
        deep = &AddSwitch(scene, "Deep", &group)->gameObject();
        button = &AddSwitch(scene, "Button", uiRoot_)->gameObject();
        elsewhere = &AddSwitch(scene, "Elsewhere", nullptr)->gameObject();
    });
    // Hidden only after the build and its step, so the object has already taken the lit look.
    hidden->SetActive(false);

    Toggle();
    EXPECT_EQ(MaterialOf(*listed), dark_);
    EXPECT_EQ(MaterialOf(*deep), dark_);
    EXPECT_EQ(MaterialOf(*button), dark_);
    EXPECT_EQ(MaterialOf(*elsewhere), lit_) << "neither listed nor below a root";
    EXPECT_EQ(MaterialOf(*hidden), lit_);

    // The light is still off at this point, so keeping the lit material shows that activation
    // alone does not bring the dark one.
    hidden->SetActive(true);
    world_.Step();
    EXPECT_EQ(MaterialOf(*hidden), lit_) << "an object shown again keeps the look it had";
}

TEST_F(LightControlTest, ListenersCreatedInTheDarkTakeTheDarkLook) {
    BuildScene();
    Toggle();
    Scene& scene = *world_.scenes().activeScene();
    SwitchMaterialOnLightToggle* peg = AddSwitch(scene, "Late peg", root_);
    // The piece lies outside both roots and is made after the switch, so nobody tells it about the
    // dark; it has to ask for the light's state itself.
    auto* piece = Drawn(scene, "Late piece", nullptr)->AddComponent<CombinedPearlsLightBehaviour>();
    piece->lightMaterialFallback = lit_;
    piece->darkMaterialFallback = dark_;
    world_.Step();
    EXPECT_EQ(MaterialOf(peg->gameObject()), dark_);
    EXPECT_EQ(MaterialOf(piece->gameObject()), dark_);
}

TEST_F(LightControlTest, ListenersWithoutALightSwitchKeepTheirLook) {
    // BuildScene is not called, so there is no LightControl in the world. The lit material is set
    // by hand and a dark one is given, so that a mistaken switch would show.
    GameObject* peg = Drawn(*world_.scenes().activeScene(), "Peg", nullptr);
    peg->GetComponent<MeshRenderer>()->SetSharedMaterial(lit_);
    auto* listener = peg->AddComponent<SwitchMaterialOnLightToggle>();
    listener->darkMaterial = dark_;
    world_.Step();
    EXPECT_EQ(MaterialOf(*peg), lit_);
    EXPECT_FALSE(log_.ContainsText("LightControl"));
}

// A gallery piece as the piece builder makes it: a root with the lit mesh holders
// "CombinedPearls" and (unused, inactive) "ExtraPearls".
class CombinedPearlsTest : public LightControlTest {
protected:
    void BuildPiece(bool withDarkContainer) {
        BuildScene([&](Scene& scene) {
            GameObject* root = Drawn(scene, "Piece", root_);
            piece_ = root->AddComponent<CombinedPearlsLightBehaviour>();
            piece_->lightMaterialFallback = lit_;
            piece_->darkMaterialFallback = dark_;
            combined_ = Drawn(scene, "CombinedPearls", &root->transform());
            extra_ = Drawn(scene, "ExtraPearls", &root->transform());
            // Inactive, so the test without a dark container can tell whether hidden renderers are
            // switched as well.
            extra_->SetActive(false);
            piece_->lightSubObject = combined_;
            // The container decides how the piece goes dark: with it, child objects are swapped;
            // without it, the renderers change to the fallback materials.
            if (withDarkContainer) {
                darkContainer_ = Drawn(scene, "Dark Combined Pearls", &root->transform());
                piece_->fluorescentChildObject = darkContainer_;
            }
        });
    }

    CombinedPearlsLightBehaviour* piece_ = nullptr;
    GameObject* combined_ = nullptr;
    GameObject* extra_ = nullptr;
    GameObject* darkContainer_ = nullptr;
};

TEST_F(CombinedPearlsTest, APieceWithFluorescentDataSwitchesBetweenItsLitHolderAndItsDarkContainer) {
    BuildPiece(true);
    EXPECT_TRUE(combined_->activeSelf());
    // Drawn leaves the container active, so the piece must have hidden it when it started in the
    // light.
    EXPECT_FALSE(darkContainer_->activeSelf());
    Toggle();
    EXPECT_FALSE(combined_->activeSelf());
    EXPECT_TRUE(darkContainer_->activeSelf());
    EXPECT_NE(MaterialOf(*darkContainer_), dark_) << "the dark container keeps its own materials";
    Toggle();
    EXPECT_TRUE(combined_->activeSelf());
    EXPECT_FALSE(darkContainer_->activeSelf());
}

TEST_F(CombinedPearlsTest, APieceWithoutFluorescentDataSwitchesEveryRendererBetweenTheFallbacks) {
    BuildPiece(false);
    Toggle();
    // ExtraPearls is inactive and still changes, unlike an inactive listener below a root, because
    // the piece switches the renderers of its own children.
    for (const GameObject* holder : {&piece_->gameObject(), combined_, extra_}) {
        EXPECT_EQ(MaterialOf(*holder), dark_) << holder->name();
    }
    // With no container to take its place, the lit holder has to stay shown in the dark.
    EXPECT_TRUE(combined_->activeSelf());
    Toggle();
    for (const GameObject* holder : {&piece_->gameObject(), combined_, extra_}) {
        EXPECT_EQ(MaterialOf(*holder), lit_) << holder->name();
    }
}

}  // namespace
}  // namespace kivo
