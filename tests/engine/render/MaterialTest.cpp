/*
 * Checks that a material keeps named, typed properties, and that renderers share materials until
 * one of them asks for its own. Asking through material() or materials() replaces shared entries
 * with copies, while sharedMaterial() and sharedMaterials() return the current entries without
 * copying. A static counter of copies shows when copying happens, so the fixture resets it before
 * each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

class MaterialTest : public ::testing::Test {
 protected:
  void SetUp() override { Material::ResetCopyCount(); }
};

}  // namespace

TEST_F(MaterialTest, PropertiesAreNamedAndTyped) {
  auto m = Material::Create("plate", "Lit");
  EXPECT_FALSE(m->HasProperty("_Color"));
  // Reading a property that was never set gives a zero value and is not an error, so HasProperty
  // is the way to tell unset from zero.
  EXPECT_EQ(m->GetColor("_Color"), Color(0.0f));
  EXPECT_EQ(m->GetFloat("_DissolveLevel"), 0.0f);
  m->SetColor("_Color", kRed);
  m->SetColor("_Color", kBlue);  // overwrites
  m->SetFloat("_DissolveLevel", 0.25f);
  EXPECT_TRUE(m->HasColor("_Color"));
  // The type is part of the lookup: a name set as a colour is not found as a float.
  EXPECT_FALSE(m->HasFloat("_Color"));
  EXPECT_TRUE(m->HasProperty("_DissolveLevel"));
  EXPECT_FALSE(m->HasColor("_MainColor"));
  EXPECT_EQ(m->color(), kBlue);
  EXPECT_EQ(m->GetFloat("_DissolveLevel"), 0.25f);
}

TEST_F(MaterialTest, CopyIsIndependentAndCounted) {
  auto source = Material::Create("plate", "Lit");
  source->SetColor("_Color", kRed);
  auto copy = Material::Copy(*source);
  // One property is overwritten and one is added, since shared storage could leak either kind of
  // change back to the source.
  copy->SetColor("_Color", kBlue);
  copy->SetFloat("_DissolveLevel", 1.0f);
  EXPECT_EQ(source->color(), kRed);
  EXPECT_FALSE(source->HasFloat("_DissolveLevel"));
  EXPECT_EQ(copy->shader, "Lit");
  EXPECT_NE(copy.get(), source.get());
  EXPECT_EQ(Material::CopyCount(), 1);
}

// Two objects built from one template share its materials; editing one object's materials makes
// that object its own copies, once, and leaves the template and the other object alone.
TEST_F(MaterialTest, RendererMaterialsAreCopiedOnFirstAccessOnly) {
  Scene scene;
  auto dark = Material::Create("dark");
  auto light = Material::Create("light");
  dark->SetColor("_Color", kRed);
  auto* a = scene.CreateGameObject("a")->AddComponent<MeshRenderer>();
  auto* b = scene.CreateGameObject("b")->AddComponent<MeshRenderer>();
  a->SetSharedMaterials({dark, light});
  b->SetSharedMaterials({dark, light});

  EXPECT_FALSE(a->IsOwnInstance(0));
  // Only slot 0 is edited, yet materials() copies every slot it hands out, hence two copies.
  a->materials()[0]->SetColor("_Color", kBlue);
  EXPECT_EQ(Material::CopyCount(), 2);
  EXPECT_TRUE(a->IsOwnInstance(0));
  EXPECT_TRUE(a->IsOwnInstance(1));
  EXPECT_EQ(dark->color(), kRed);
  EXPECT_EQ(b->sharedMaterial(), dark);
  // The copies take the place of the templates in the renderer's list, so the shared view now
  // shows the edited one.
  EXPECT_EQ(a->sharedMaterials()[0]->color(), kBlue);

  a->materials()[1]->SetFloat("_DissolveLevel", 0.5f);
  a->material();
  EXPECT_EQ(Material::CopyCount(), 2);  // instances are reused
  EXPECT_FALSE(light->HasFloat("_DissolveLevel"));

  // New shared materials are not this renderer's own: they are copied again on access.
  a->SetSharedMaterials({dark, light});
  // material() copies slot 0 alone, taking the count from 2 to 3, and slot 1 still holds the
  // template.
  a->material();
  EXPECT_EQ(Material::CopyCount(), 3);  // only slot 0
  EXPECT_FALSE(a->IsOwnInstance(1));
}

TEST_F(MaterialTest, OneMaterialInTwoSlotsGetsTwoInstances) {
  Scene scene;
  auto mystery = Material::Create("mystery");
  auto* r = scene.CreateGameObject("r")->AddComponent<MeshRenderer>();
  // Copies are made per slot, not per distinct material. The null slot stays null and adds nothing
  // to the count, so three slots give two copies.
  r->SetSharedMaterials({mystery, mystery, nullptr});
  const auto& own = r->materials();
  ASSERT_EQ(own.size(), 3u);
  EXPECT_NE(own[0], own[1]);
  EXPECT_EQ(own[2], nullptr);
  EXPECT_EQ(Material::CopyCount(), 2);
}

TEST_F(MaterialTest, InstanceHandedToAnotherRendererIsSharedThere) {
  Scene scene;
  auto* a = scene.CreateGameObject("a")->AddComponent<MeshRenderer>();
  auto* b = scene.CreateGameObject("b")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(Material::Create("m"));
  auto instance = a->material();
  b->SetSharedMaterial(instance);
  // Ownership belongs to the renderer that made the copy. To b this instance is just another
  // shared material, so b copies it again and the count reaches 2.
  b->material()->SetColor("_Color", kBlue);
  EXPECT_NE(b->sharedMaterial(), instance);
  EXPECT_FALSE(instance->HasColor("_Color"));
  EXPECT_EQ(Material::CopyCount(), 2);
}
