#pragma once

#include "app/city_ground.h"
#include "app/renderer.h"
#include "app/shadow_shapes.h"
#include "app/still_frame.h"
#include "cityview/city_camera.h"
#include "engine/model.h"
#include "engine/node.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace bm {
class CityCamera;
class ModelLibrary;
struct SceneData;
}  // namespace bm

namespace bm::app {

struct WindowSize;

// How the city looks: grass, streets and the four plot markings as colours.
struct CityPalette {
    ModelColor sky{0.58f, 0.80f, 0.96f};
    ModelColor grass{0.49f, 0.78f, 0.36f};
    ModelColor grassEdge{0.40f, 0.66f, 0.30f};
    ModelColor asphalt{0.36f, 0.39f, 0.45f};
    ModelColor sidewalk{0.90f, 0.88f, 0.82f};
    ModelColor marking{0.98f, 0.97f, 0.90f};
    ModelColor plotNormal{0.86f, 0.84f, 0.76f};
    ModelColor plotAvailable{0.45f, 0.86f, 0.42f};
    ModelColor plotUnavailable{0.90f, 0.42f, 0.38f};
    ModelColor plotEmergency{1.00f, 0.58f, 0.16f};
};

// Draws the city: the ground of the layout (meshed once, in chunks), plots whose marking is not
// the normal one, and every node of the scene tree that carries a model (buildings, cars,
// effects), each with a soft shadow. Only what the camera sees is submitted.
class CityPainter {
public:
    // The marking colour of a plot node, or none when the node is not a plot.
    using PlotColor = std::function<std::optional<ModelColor>(const Node&)>;

    CityPainter(Renderer& renderer, const ModelLibrary& models) : renderer_(renderer), models_(models) {}

    void SetLayout(const SceneData* layout);
    // `skip` (the interface's canvas, say) and everything below it is left out.
    void Paint(const Node& root, const CityCamera& camera, const WindowSize& size, const PlotColor& plotColor,
               double timeSeconds, const Node* skip = nullptr);
    const CityPalette& Palette() const { return palette_; }
    // Whether a still city is shown from its kept picture (StillFrame); on by default.
    void KeepStillFrames(bool keep) {
        keepStillFrames_ = keep;
        if (!keep) still_.Forget();
    }
    bool KeepsStillFrames() const { return keepStillFrames_; }
    // Whether merging the still city leaves out the faces the view never shows (on by default;
    // it takes a few tens of milliseconds, not worth it for a single picture such as a postcard).
    void LeaveOutHiddenFaces(bool leave) { leaveOutHidden_ = leave; }
    // The last Paint showed the kept picture.
    bool ShowedStillFrame() const { return showedStill_; }
    // Whether the still city may be kept under the cars (CityBackground); off unless asked for.
    void KeepBackground(bool keep) { background_.SetUsable(keep); }
    // The last Paint put the kept still city back and drew only what moves over it.
    bool ShowedBackground() const { return showedBackground_; }
    // What Paint would draw, hashed (see Signature): the program skips frames that would look
    // the same as the one on screen. The moving layer's counts only what is in view.
    // What a pass draws: everything, the still city (all but what carries kMovingModelTag) or
    // only what moves.
    enum class Layer : std::uint8_t { All, Still, Moving };
    std::uint64_t SceneSignature(const Node& root, const CityCamera& camera, const WindowSize& size,
                                 const PlotColor& plotColor, double timeSeconds, const Node* skip,
                                 Layer layer = Layer::All) {
        skip_ = skip;
        SetView(camera, size);
        return Signature(root, camera, size, plotColor, timeSeconds, layer);
    }

private:
    struct View {
        Vec3 position;
        Vec3 right;
        Vec3 up;
        Vec3 forward;
        float halfWidth = 1.0f;
        float halfHeight = 1.0f;
    };

    static bool InLayer(const Node& node, Layer layer) {
        return layer == Layer::All || (node.HasTag(kMovingModelTag) == (layer == Layer::Moving));
    }
    bool InLayer(const Node& node) const { return InLayer(node, layer_); }

    // `folded`: the node's model is drawn as part of its parent's (a car's wheel seen small).
    void PaintNode(const Node& node, Vec3 parentScale, const PlotColor& plotColor, double timeSeconds,
                   bool folded = false);
    // A moving model without the faces no heading shows: those underneath and those inside
    // another box of the model. `small`, for cars seen small (fewer than kFoldPixels pixels a
    // unit): one mesh per model and zoom step, the wheels folded in (standing straight), and
    // faces thinner than a pixel or turned away at every heading of the car's eighth of a turn
    // left out too (one mesh per eighth). Closer, cars are drawn whole and
    // their front wheels steer.
    static constexpr float kFoldPixels = 12.0f;
    static constexpr int kHeadingSectors = 8;
    const Mesh& Trimmed(const Node& node, bool small, std::string& key);
    bool foldMoving_ = false;
    std::map<std::string, Mesh, std::less<>> trimmed_;
    // Everything the picture (or one layer of it) depends on, hashed: the camera, the window,
    // and every node that draws (model, place, turn, size, marking).
    std::uint64_t Signature(const Node& root, const CityCamera& camera, const WindowSize& size,
                            const PlotColor& plotColor, double timeSeconds, Layer layer = Layer::All) const;
    void Sign(const Node& node, const PlotColor& plotColor, double timeSeconds, std::uint64_t& hash, Layer layer) const;
    // `onCar`: the node is part of a car whose outline shadow holds it (its wheels).
    void PaintShadows(const Node& node, Vec3 parentScale, bool onCar = false);
    // The moving models' shadows: instanced whole models, and the cars' outlines in one mesh.
    void DrawMovingShadows();
    Mesh carShadows_;
    bool Skipped(const Node& node) const { return &node == skip_ || node.IsDestroyed() || !node.IsActiveSelf(); }
    bool MeshFor(const std::string& path, const Mesh*& mesh);
    bool InView(const Bounds& box) const;
    void SetView(const CityCamera& camera, const WindowSize& size);
    // The triangles of a mesh the camera sees: facing it (the view is orthographic, so that
    // depends only on the view's direction), and (for an unscaled mesh) at least
    // kMinFacePixels wide on screen at the current zoom step. Cached under the returned key.
    const Mesh& FrontFaces(const std::string& key, const Mesh& mesh, Quat rotation, std::string& cachedKey,
                           bool unscaled);
    static constexpr float kMinFacePixels = 0.75f;
    int detailBucket_ = 0;

    // Buildings do not move: their visible faces are merged, in world space, into one mesh per
    // area of the city, drawn with a draw call each and built again only when a building, the
    // view's direction or the zoom step changes (panning changes none of them).
    struct StaticPiece {
        const Mesh* front;
        Vec3 position;
        Quat rotation;
    };
    struct StaticCell {
        std::string key;
        Mesh mesh;
        Bounds bounds;
        // Each building's run of the cell's indices, so that only those in view are drawn.
        struct Run {
            std::uint32_t first = 0;
            std::uint32_t count = 0;
            Bounds bounds;
        };
        std::vector<Run> runs;
    };
    std::vector<Renderer::IndexRange> ranges_;
    // Cars and their wheels (tagged kMovingModelTag): gathered by model during the walk and
    // drawn with one instanced call per model.
    struct MovingBatch {
        const Mesh* mesh = nullptr;
        std::vector<Mat4> placements;
    };
    using MovingBatches = std::map<std::string, MovingBatch, std::less<>>;
    static void AddMoving(MovingBatches& batches, const std::string& model, const Mesh& mesh, const Mat4& placement);
    void DrawMoving(MovingBatches& batches, bool shadows);
    MovingBatches movingModels_;
    MovingBatches movingShadows_;

    static bool IsStaticModel(const std::string& path);
    void DrawStaticCity();
    // The street and runway markings, meshed for the zoom step (CityGround::MeshMarkings).
    void DrawMarkings();
    std::vector<GroundChunk> markings_;
    std::string markingsKey_;
    std::vector<StaticPiece> staticPieces_;
    // The merged area of `cells` the point falls in (64-unit squares), added with a key of its
    // own under `prefix` and `generation` when it is the first piece there.
    static StaticCell& CellAt(std::vector<StaticCell>& cells, std::map<std::pair<int, int>, std::size_t>& cellOf,
                              Vec3 position, const char* prefix, std::uint64_t generation);
    std::vector<StaticCell> staticCells_;
    // Their shadows, merged the same way (flat shapes on the ground, drawn in the shadow pass).
    struct StaticShadow {
        const Mesh* shape;
        Vec3 position;
    };
    void DrawStaticShadows();
    std::vector<StaticShadow> staticShadows_;
    std::vector<StaticCell> shadowCells_;
    std::uint64_t shadowSignature_ = 0;
    int shadowGeneration_ = 0;
    std::uint64_t staticSignature_ = 0;
    // The merge before the last, kept for a view that comes back (leaving out hidden faces takes
    // a few tens of milliseconds).
    std::vector<StaticCell> keptCells_;
    std::uint64_t keptSignature_ = 0;
    bool leaveOutHidden_ = true;
    int staticGeneration_ = 0;

    Renderer& renderer_;
    const ModelLibrary& models_;
    CityPalette palette_;
    CityGround ground_;
    ShadowShapes shadows_;
    std::map<std::string, Mesh, std::less<>> frontFaces_;
    Mesh plotTile_;
    int layoutVersion_ = 0;
    bool hasLayout_ = false;
    std::set<std::string, std::less<>> broken_;
    const Node* skip_ = nullptr;
    View view_;
    StillFrame still_;
    bool keepStillFrames_ = true;
    bool showedStill_ = false;
    std::uint64_t lastSignature_ = 0;
    Layer layer_ = Layer::All;
    CityCamera lastCamera_;
    CityBackground background_;
    bool showedBackground_ = false;
    std::uint64_t lastStillSignature_ = 0;
};

}  // namespace bm::app
