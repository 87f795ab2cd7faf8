#include "BoardDressing.h"

#include "Theme.h"

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"

#include <glm/glm.hpp>

namespace content {

namespace {

// The field: x from -6 to 6, z from -7 to 11 (the holder row near the camera, the spawners far away),
// its surface at y = -0.4 just under the springs' rest height.
constexpr float kFieldHalfWidth = 6.0f;
constexpr float kFieldNear = -7.0f;
constexpr float kFieldFar = 11.0f;
constexpr float kFieldTop = -0.4f;
constexpr float kRimWidth = 0.5f;
constexpr float kRimHeight = 0.45f;

engine::GameObject& addPiece(engine::GameObject& parent, const char* name, engine::MeshShape shape, glm::vec3 at, glm::vec3 scale,
    const engine::MaterialRef& material, int segments = 24)
{
    auto& piece = parent.world().createObject(name, parent);
    piece.transform().setLocalPosition(at);
    piece.transform().setLocalScale(scale);
    engine::Mesh mesh { shape };
    mesh.segments = segments;
    piece.addComponent<engine::MeshRenderer>(std::make_shared<const engine::Mesh>(mesh), material);
    return piece;
}

void addRim(engine::GameObject& arena)
{
    static const engine::MaterialRef rim = boardMaterial("Rim", palette::kRim);
    static const engine::MaterialRef corner = boardMaterial("RimCorner", palette::kRim);
    float y = kFieldTop + kRimHeight * 0.5f - 0.05f;
    float length = kFieldFar - kFieldNear;
    float middleZ = (kFieldFar + kFieldNear) * 0.5f;
    float sideX = kFieldHalfWidth + kRimWidth * 0.5f;
    addPiece(arena, "RimLeft", engine::MeshShape::Box, { -sideX, y, middleZ }, { kRimWidth, kRimHeight, length }, rim);
    addPiece(arena, "RimRight", engine::MeshShape::Box, { sideX, y, middleZ }, { kRimWidth, kRimHeight, length }, rim);
    float endWidth = 2 * kFieldHalfWidth;
    addPiece(arena, "RimFar", engine::MeshShape::Box, { 0, y, kFieldFar + kRimWidth * 0.5f }, { endWidth, kRimHeight, kRimWidth }, rim);
    addPiece(arena, "RimNear", engine::MeshShape::Box, { 0, y, kFieldNear - kRimWidth * 0.5f }, { endWidth, kRimHeight, kRimWidth }, rim);
    // Round posts close the corners, so the rim reads as one moulded piece.
    for (float x : { -sideX, sideX }) {
        for (float z : { kFieldNear - kRimWidth * 0.5f, kFieldFar + kRimWidth * 0.5f })
            addPiece(arena, "RimCorner", engine::MeshShape::Cylinder, { x, y, z }, { kRimWidth, kRimHeight, kRimWidth }, corner, 20);
    }
}

}

void dressBoard(engine::GameObject& arena, float rowFirstX, float rowLastX, float rowZ)
{
    static const engine::MaterialRef field = boardMaterial("Floor", palette::kField);
    // The base stands below the field, so it takes no shadow (and does not lower the ground shadows fall on).
    static const engine::MaterialRef base = engine::makeMaterial("FieldBase", palette::kRimShade);
    static const engine::MaterialRef bar = boardMaterial("Tray", palette::kHolderBar);
    float length = kFieldFar - kFieldNear;
    float middleZ = (kFieldFar + kFieldNear) * 0.5f;
    addPiece(arena, "Floor", engine::MeshShape::Box, { 0, kFieldTop - 0.1f, middleZ }, { 2 * kFieldHalfWidth, 0.2f, length }, field);
    // A thicker, darker slab under the field and rim gives the tray a visible edge against the sky.
    addPiece(arena, "FieldBase", engine::MeshShape::Box, { 0, kFieldTop - 0.45f, middleZ },
        { 2 * (kFieldHalfWidth + kRimWidth), 0.5f, length + 2 * kRimWidth }, base);
    addRim(arena);

    float margin = 0.75f;
    float width = rowLastX - rowFirstX + 2 * margin;
    float centreX = (rowFirstX + rowLastX) * 0.5f;
    // A raised pill-shaped bar: a box with a half-round cap at each end.
    float depth = 1.7f;
    addPiece(arena, "Tray", engine::MeshShape::Box, { centreX, kFieldTop + 0.05f, rowZ }, { width, 0.1f, depth }, bar);
    for (float side : { -1.0f, 1.0f }) {
        addPiece(arena, "TrayEnd", engine::MeshShape::Cylinder, { centreX + side * width * 0.5f, kFieldTop + 0.05f, rowZ }, { depth, 0.1f, depth },
            bar, 40);
    }
}

void addClosedPlace(engine::GameObject& arena, glm::vec3 at)
{
    static const engine::MaterialRef socket = boardMaterial("ClosedPlace", glm::mix(palette::kHolderBar, palette::kHolderWellFloor, 0.5f));
    static const engine::MaterialRef edge = boardMaterial("ClosedPlaceEdge", glm::mix(palette::kHolderBar, palette::kHolderWell, 0.35f));
    auto& pad = addPiece(arena, "ClosedPlace", engine::MeshShape::Cylinder, at + glm::vec3(0, -0.3f, 0), { 0.86f, 0.01f, 0.86f }, socket, 40);
    auto& rim = arena.world().createObject("ClosedPlaceEdge", pad);
    rim.transform().setLocalScale({ 1.0f / 0.86f, 1.0f / 0.01f, 1.0f / 0.86f });
    rim.addComponent<engine::MeshRenderer>(engine::makeRingSegment(0.34f, 0.42f, 0.012f, 360, 40, 8), edge);
}

void addHolderWell(engine::GameObject& slot)
{
    static const engine::MaterialRef lip = boardMaterial("SlotPad", palette::kHolderWell);
    static const engine::MaterialRef floor = boardMaterial("SlotPadFloor", palette::kHolderWellFloor);
    // A darker floor inside a rounded lip: the well reads as sunk into the bar.
    auto& pad = addPiece(slot, "Pad", engine::MeshShape::Cylinder, { 0, -0.31f, 0 }, { 0.9f, 0.04f, 0.9f }, floor, 40);
    auto& rim = slot.world().createObject("PadLip", pad);
    rim.transform().setLocalScale({ 1.0f / 0.9f, 1.0f / 0.04f, 1.0f / 0.9f });
    rim.addComponent<engine::MeshRenderer>(engine::makeRingSegment(0.42f, 0.54f, 0.07f, 360, 40, 8), lip);
}

}
