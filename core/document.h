// The editor's document and interaction state, without any widget: the five
// engine images, the stroke store, the overlay list and the click state, and
// the operations on them that need no window. The window that shows the
// document implements DocumentHost; everything the document asks of the
// screen goes through it. The windows and the renderer read its fields but
// change them only through its operations (a test checks app/ and cli/).
//
// Document's bodies, one file per aspect:
//   document.cpp              lifetime, a new picture, the images, laying a stroke
//   document_pointer.cpp      what the mouse does on the picture box
//   document_history.cpp      taking strokes back, restoring, erasing one
//   document_view.cpp         building the view images, a band of rows at a time
//   document_overlay.cpp      the XOR overlay lines and box <-> picture conversions
//   document_effects.cpp      the effect list and drawing it
//   document_edit_history.cpp the artist's effect changes, undo and redo
//   document_stroke_clip.cpp  cutting clicked strokes at a panel's border
//   stroke_render.cpp         filling stored strokes into engine images
// and, outside the class, document_snapshot.cpp (capture and restore).
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/centre_mark.h"
#include "core/click_state.h"
#include "core/edit_history.h"
#include "core/effect.h"
#include "core/effect_geometry.h"
#include "core/image_record.h"
#include "core/owned_image.h"
#include "core/parameters.h"
#include "core/preview_shapes.h"
#include "core/rubber_band.h"
#include "core/stroke_checkpoints.h"
#include "core/stroke_clip.h"
#include "core/stroke_store.h"

namespace ruvel {

enum class PointerShape { UpArrow, Arrow, Cross };

class DocumentHost {
public:
    virtual ~DocumentHost() = default;
    // One-pixel XOR line on the picture box, in picture-box pixels.
    virtual void xorScreenLine(int x0, int y0, int x1, int y1) = 0;
    // Copies the visible part of ViewImage onto the picture box.
    virtual void paintImageOnly() = 0;
    virtual void setPointerShape(PointerShape shape) = 0;
    // The zoom command at the current factor (CmdRedraw_Click).
    virtual void redrawView() = 0;
    // The automatic fit (CmdAutoZoom).
    virtual void autoZoom() = 0;
    // The pointer's picture position in the menu bar's coordinate item.
    virtual void showPointerPosition(const std::string& caption) = 0;
    // The tool windows' controls that need a picture (ChkCircleAuto when
    // concentration lines are chosen, every OptPoint, CmdAutoDeleteAll,
    // CmdAutoDraw).
    virtual void enablePictureControls() = 0;
    // The document turned unsaved: strokes were laid since the last save or copy.
    virtual void savedStateChanged() {}
    // The grey-mark conversion found its centre greys in several separate
    // regions, none clearly the mark: no centre was taken, and the automatic
    // run draws nothing until one is fixed.
    virtual void ambiguousCentreMark(const CentreMarkRegions& /*found*/) {}
    // The effect list or the selected effect changed (an effect made,
    // changed, deleted or selected, undo or redo, a preview ended, a new
    // document).
    virtual void effectsChanged() {}
    // The panel cut of clicked strokes was switched on or off (a new
    // document, a document opened).
    virtual void strokeClipChanged() {}
    // The preview shapes changed: the picture box shows
    // Document::previewShapesOnBox() over the view (also after every paint,
    // since a scroll or a new factor moves them).
    virtual void previewShapesChanged() {}
};

// The coordinate display's text: "(" x "," y ")", each number with a
// leading space when it is not negative: "( 120, 45)", "(-3, 7)".
std::string PointerCaption(int32_t x, int32_t y);

// Picture coordinates, overlay lines and stroke vertices are 16-bit; a
// picture whose width plus height passes this cannot be edited.
inline constexpr int32_t kMaxWidthPlusHeight = 32767;

class Document {
public:
    Document(DocumentHost& host, const LineParams& lineParams, const AutoParams& autoParams);
    ~Document();  // frees every image it holds
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // --- images (picture size for the first three, view size for the rest)
    ImageRecord baseImage;
    ImageRecord markerImage;
    ImageRecord exportImage;
    ImageRecord viewImage;
    ImageRecord viewBackground;

    // --- the document itself
    TriangleList strokes;
    RubberBand rubber;

    // --- interaction state (picture coordinates)
    // A picture is loaded (from the first picture on): strokes, marks and the
    // view commands act.
    bool canEdit = false;
    bool hasPicture() const { return canEdit; }
    int32_t ox = 0, oy = 0;
    ClickState clickState = ClickState::None;
    int32_t dirX = 0, dirY = 0;
    float parallelAngle = 0;
    int32_t startX = 0, startY = 0, endX = 0, endY = 0;
    // End-point mode: the first click fixed (startX, startY); the next one
    // gives the other end.
    bool startGiven = false;
    int32_t autoStartX = 0, autoStartY = 0, autoEndX = 0, autoEndY = 0;
    // The last search along the pointer's ray found both marks.
    bool autoFound = false;
    int16_t lastX = 0, lastY = 0;
    // lastX/lastY hold a move accepted on this picture; a click before the
    // first one (after a new picture) acts nowhere.
    bool positionKnown = false;
    int32_t nearestStroke = 0;
    // The automatic mode is on: a drag paints marks once a centre is fixed.
    bool autoMode = false;
    // A drag that paints marks is under way (the next mark joins the last).
    bool painting = false;
    void setAutoMode(bool on) { autoMode = on; }
    // The view's reduction factor (>= 1): one view pixel per zoom x zoom
    // picture pixels. Setting it builds nothing (buildView, beginView do).
    int16_t zoom = 1;
    void setZoom(int16_t n) { zoom = n; }
    // Where the picture box's top-left corner is: the view origin in view
    // pixels and the picture origin in picture pixels. A scroll sets both,
    // the picture origin being the view origin times the factor; the picture
    // origin is what a new factor keeps (buildView derives the view origin
    // from it).
    void setViewOrigin(int32_t x, int32_t y) {
        setViewOriginX(x);
        setViewOriginY(y);
    }
    void setViewOriginX(int32_t x) {
        viewImage.originX = x;
        baseImage.originX = x * zoom;
    }
    void setViewOriginY(int32_t y) {
        viewImage.originY = y;
        baseImage.originY = y * zoom;
    }
    // The view origin brought within (maxX, maxY) after the view changed
    // size; the picture origin stays, so the next factor comes back to it.
    void limitViewOrigin(int32_t maxX, int32_t maxY) {
        if (maxX < viewImage.originX) viewImage.originX = maxX;
        if (maxY < viewImage.originY) viewImage.originY = maxY;
    }
    // The picture origin alone, for the next build of the view to follow.
    void setPictureOrigin(int32_t x, int32_t y) {
        baseImage.originX = x;
        baseImage.originY = y;
    }
    // Nothing was laid since the last save or copy (or a new document); a
    // document turning unsaved tells the host.
    bool isUnsaved() const { return !saved_; }
    void markSaved() { saved_ = true; }
    void markUnsaved();
    // One number that moves on with every change of what a document file
    // keeps: strokes laid, taken back or restored, effects and their undo
    // and redo, marks, the stroke cut, a new picture, and the centre, click
    // state and view factor (those fields are seen changed when asked). The
    // recovery copy, and anything else that asks "did it change?", compares
    // it with the number it last saw.
    uint64_t revision() const;
    // The marks, effects or stroke cut changed (called by the operations
    // that change them).
    void noteChange() { ++changes_; }
    // Regions of centre greys the last conversion found instead of one mark
    // (count 0: none). While set, the automatic run draws nothing; a click
    // that fixes a centre, a new picture or a conversion that finds one mark
    // (or none) clears it.
    CentreMarkRegions ambiguousCentre;
    void warnAmbiguousCentre() { host_.ambiguousCentreMark(ambiguousCentre); }

    const LineParams& lineParams() const { return lineParams_; }
    const AutoParams& autoParams() const { return autoParams_; }

    // The program's generator: uniform [0, 1), seeded at start-up.
    void seedRandom(uint32_t seed);
    double nextRandom();

    // Rebuilds the document around a baseImage.handle the caller has just
    // set (non-zero): sizes, fresh export and marker images, empty store,
    // state reset, then the host's automatic fit.
    void SetUpDocument();
    // Frees the current picture, takes `picture` (non-empty) as baseImage and
    // rebuilds the document around it (SetUpDocument).
    void adoptPicture(OwnedImage picture);
    // Frees all five images (window unload).
    void freeAllImages();
    // The view rebuilt at the current factor, by the host (the zoom command).
    void rebuildView() { host_.redrawView(); }

    // The picture-sized images are made on first use, so opening a page
    // costs one page image instead of three. The export image is cleared
    // before every use; a marker image that does not exist yet holds no
    // marks, and readers treat a 0 handle so. Both return 0 only when the
    // memory cannot be obtained.
    RVImageHandle ensureExportImage();
    RVImageHandle ensureMarkerImage();

    // The result as saved or copied: the export image cleared to white, every
    // live stroke filled in black at full size, the effects above them, and
    // with `frame` a one-pixel black frame along the picture's edges.
    // Returns the export image, or 0
    // when it cannot be made.
    RVImageHandle renderResult(bool frame);

    // --- stroke geometry and rendering
    // Lays one stroke from the current line parameters; returns the number
    // of triangles added (0 when start and end coincide or the store is full).
    int DrawWedge(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int16_t doXor);
    void DrawStroke(int32_t start, int16_t colour, int16_t doXor);
    void DrawAllStrokes(RVImageHandle image, int32_t height, int32_t divisor) const;
    // Records [first, last) in black into image, as DrawAllStrokes maps them.
    void drawStrokeRange(RVImageHandle image, int32_t first, int32_t last, int32_t height,
                         int32_t divisor) const;
    // Threads for filling many triangles at once (0: one per processor).
    int32_t fillThreads = 0;
    void setFillThreads(int32_t threads) { fillThreads = threads; }

    // --- effects (document_effects.cpp): drawn above every stroke, in list
    // order, into the view and every result. Each change redraws the view
    // (with its overlay) and marks the document unsaved; an effect that does
    // not validate or has no centre of its own is refused and nothing
    // changes. A new picture starts without effects.
    const std::vector<Effect>& effects() const { return effects_; }
    // Appends; returns its index, or -1 when refused.
    int32_t addEffect(const Effect& effect);
    bool replaceEffect(int32_t index, const Effect& effect);
    bool removeEffect(int32_t index);
    // The whole list at once (a document opened, a change undone).
    bool setEffects(std::vector<Effect> list);
    // The effect the window is shaping (-1: none); kept in step when effects
    // are removed. Selecting draws nothing.
    int32_t selectedEffect() const { return selectedEffect_; }
    void selectEffect(int32_t index);
    // Effect i's lines on this page; null when it is hidden, or cannot be
    // drawn here (its centre outside the picture, no panel around it);
    // `error` then says why.
    const EffectLines* effectLines(int32_t index, EffectError* error = nullptr) const;
    // Fills every effect that can be drawn into `image` (picture-sized
    // coordinates reduced by `divisor`), in list order.
    void drawEffects(RVImageHandle image, int32_t divisor) const;
    // Why effect i shows nothing on this page (None: it is drawn).
    EffectTrouble effectTrouble(int32_t index) const;
    // The effects that show nothing, in list order.
    std::vector<int32_t> undrawnEffects() const;

    // --- effect changes the artist makes (document_edit_history.cpp): each
    // is one step of the undo/redo history, which holds the laid strokes too
    // (edit_history.h says how the two interleave). Refused changes record
    // nothing and return -1 / false.
    // Appends and selects.
    int32_t createEffect(const Effect& effect);
    // A drag released, a control changed, a preset applied. Changing an
    // effect to itself records nothing (and succeeds).
    bool changeEffect(int32_t index, const Effect& effect);
    bool deleteEffect(int32_t index);
    // A copy of effect `index` right above it (drawn just after it), with a
    // seed no live effect has, selected; its index, or -1 when refused.
    int32_t duplicateEffect(int32_t index);
    // Effect `from` taken out and put back at `to` (both in the list; the
    // effects between shift); the selection follows the effects.
    bool moveEffect(int32_t from, int32_t to);
    // Shows effect `index` as `effect` in the view while a handle is dragged
    // (an index one past the last: a new effect being dragged out, on top):
    // no history step, nothing stored, the result unchanged. A refused effect
    // leaves the preview as it was.
    void previewEffect(int32_t index, const Effect& effect);
    // The stored effect shown again.
    void endEffectPreview();
    // The effect the view shows in place of effect `index`, or null.
    const Effect* previewedEffect(int32_t index) const;
    // The look (WithLook) of the effect last made or changed, for the next
    // new one; the default look until then. Kept across pictures.
    const Effect& lookForNewEffects() const { return lastLook_; }
    // Ctrl+Z / Ctrl+Shift+Z: the last action, a stroke or an effect change.
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    const EditHistory& history() const { return history_; }
    // The selected effect's clip chosen on the picture with the effect tool
    // (nothing happens without a selected effect): a rectangle dragged, the
    // panel clicked inside, or a polygon clicked corner by corner.
    enum class ClipPick { None, Rectangle, Panel, Polygon };
    ClipPick clipPick() const { return clipPick_; }
    void startClipRectangleDrag() { startClipPick(ClipPick::Rectangle); }
    void startPanelPick() { startClipPick(ClipPick::Panel); }
    void startClipPolygon() { startClipPick(ClipPick::Polygon); }
    bool clipRectangleDragPending() const { return clipPick_ == ClipPick::Rectangle; }
    // The drag from `from` to `to` (picture pixels): the rectangle of whole
    // pixels it spans becomes the selected effect's clip (one step). Ends
    // the pending drag either way.
    bool finishClipRectangleDrag(EffectPoint from, EffectPoint to);
    // A click inside a panel: the outer outline of the light region around
    // `at` (the panel's holes, faces and bubbles drawn in it, ignored)
    // becomes the selected effect's polygon clip, one step; the effect's
    // centre stays. False, the pick still pending, when no panel is there.
    bool finishPanelPick(EffectPoint at);
    // The polygon's corners so far; a corner added; the polygon (three
    // corners or more) becomes the selected effect's clip, one step.
    const std::vector<EffectPoint>& clipCorners() const { return clipCorners_; }
    void addClipCorner(EffectPoint at);
    bool finishClipPolygon();
    // Any pending pick ends with nothing changed.
    void cancelClipPick();
    void cancelClipRectangleDrag() { cancelClipPick(); }

    // --- the optional cut of clicked strokes at a panel's border
    // (document_stroke_clip.cpp). Off for a new picture. Switching it on takes
    // the panel around the line run's first click (ox, oy) when one has been
    // made, otherwise the next first click chooses it; the panel then stays
    // until the option is switched off. Every change that alters the strokes'
    // pixels redraws the view and marks the document unsaved.
    const StrokeClip& strokeClip() const { return strokeClip_; }
    void setStrokeClipOn(bool on);
    // The setting as a document file keeps it (a point within the picture).
    void setStrokeClip(const StrokeClip& clip);
    // The cut every stroke is drawn through, or null while strokes are drawn
    // whole (the option off, no point yet, or no light region around it).
    const StrokePanelCut* strokeCut() const;

    // --- history (document_history.cpp)
    // Take back, erase and clear-all restore the view from the nearest
    // checkpoint at or below the live strokes and fill only the strokes after
    // it; saving and copying do the same for the export image. Erasing, and
    // taking back far above the nearest checkpoint, repaint only the pixels
    // of the stroke taken out (from the background, then the other strokes
    // within them). Checkpoints
    // are page-sized copies, at most 4 pages together: the view keeps up to
    // 3 pages' worth of view-sized ones (at most 64), the export image one.
    // They are dropped when the view is rebuilt (a new factor, a redraw) and
    // with the document (open, paste).
    // Strokes between the view's checkpoints (0: the default for the factor).
    void setCheckpointSpacing(int32_t triangles) { checkpointSpacing_ = triangles; }
    const StrokeCheckpoints& viewCheckpoints() const { return viewCheckpoints_; }
    // Clears ExportImage (made when first needed) and fills every live stroke
    // into it, as saving and copying need it; 0 when there is no memory.
    RVImageHandle renderExport();
    void TakeBack();
    void Restore();
    void takeBackAll();
    void FindNearestStroke(int16_t x, int16_t y);
    void EraseStroke();
    void DeleteMode(int16_t mode);

    // --- pointer interaction (document_pointer.cpp). Buttons: 1 left, 2 right,
    // 4 middle; shift: non-zero while Shift, Ctrl or Alt is held; px, py in
    // picture-box pixels. A click acts at the last accepted move position.
    void PointerMove(int button, int shift, float px, float py);
    void PointerDown(int button);
    void AutoPointerMove(int button, int shift, float px, float py);
    void AutoPointerDown(int button);
    void PointerUp();
    // Start the chosen line kind afresh (also the origin command).
    void startConcentrationLines();
    void startParallelLines();
    void resetCentre();

    // --- preview shapes: guides and handles over the view, not XOR, in
    // picture coordinates (any number; they never touch the view image).
    void setPreviewShapes(PreviewShapes shapes);
    const PreviewShapes& previewShapes() const { return previewShapes_; }
    // The same on the picture box at the current factor and scroll.
    PreviewShapes previewShapesOnBox() const;

    // --- view images (document_view.cpp): steps of the zoom command that
    // touch no widget.
    // Frees and recreates ViewImage and ViewBackground at factor n (>= 1),
    // reduces the picture (with the marks when autoMode or useAutoStartEnd),
    // copies it to the background, draws the strokes, and sets the view
    // origin from baseImage's origin.
    void buildView(int16_t n);

    // The same view built a band of rows at a time (document_view.cpp), so a
    // zoom can show the rows in sight first and complete the rest while the
    // window is idle. Rows are counted from the view's top. Once whole, the
    // view, its background and its checkpoints are exactly buildView's.
    // Anything that changes the view's pixels other than painting it (a
    // stroke, the history, marks, effects) completes it first, so nothing
    // ever reads or draws over a half-built view.
    // Frees and recreates the view images at factor n and sets the origin;
    // no row is built yet (a document with effects is built whole at once).
    void beginView(int16_t n);
    // Builds the bands that hold rows [top, top + rows) and are not built.
    void buildViewRows(int32_t top, int32_t rows);
    // Builds further bands, those nearest the rows last asked for first,
    // for about `budgetMs` milliseconds (one band at least); true once the
    // view is whole.
    bool continueView(double budgetMs);
    // Builds every band still missing.
    void finishView();
    bool viewWhole() const { return viewBands_.left == 0; }
    // Rows per band (0: about a quarter million view pixels per band).
    void setViewBandRows(int32_t rows) { viewBandRows_ = rows; }
    // True when rows [top, top + rows) hold their final pixels.
    bool viewRowsBuilt(int32_t top, int32_t rows) const;
    // How many times the view has been built (one page reduction and a fill
    // of every stroke each): what opening a document or a picture costs.
    int64_t viewBuilds() const { return viewBuilds_; }

    // --- overlay (document_overlay.cpp), drawn through the host in picture-box
    // coordinates
    int16_t PictureToScreenX(int32_t x) const;
    int16_t PictureToScreenY(int32_t y) const;
    int16_t ScreenToPictureX(float px) const;
    int16_t ScreenToPictureY(float py) const;
    void AddRubberLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void AddRubberAsterisk(int32_t x, int32_t y);
    void XorRubberBand();
    void XorLastRubberLine();
    void DeleteAllRubber();
    // The lines forgotten without being erased (a repaint is coming that
    // draws them afresh).
    void dropRubberLines() { rubber.rubberCount = 0; }
    void DropLastRubberLine();
    void ReplaceMovingLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void ResetMovingLine();
    // Repaint protocol: erase the lines, paint the view, draw the lines.
    void repaint();
    // The pointer shape for the current state, handed to the host.
    void UpdatePointerShape();
    PointerShape pointerShape() const;

private:
    void resetClickState();
    void resetPointerState();
    // ViewImage = ViewBackground + the live strokes, from a checkpoint.
    void redrawLiveStrokes();
    // ViewImage, exactly the background + records [0, to), becomes the
    // background + records [0, from): only the pixels of records [from, to)
    // are repainted.
    void eraseFromView(int32_t from, int32_t to);
    // Picture records [first, last) mapped as drawStrokeRange maps them,
    // appended to corners (six per triangle).
    void mapStrokeRange(int32_t first, int32_t last, int32_t height, int32_t divisor,
                        std::vector<int32_t>& corners) const;
    // Fills records [from, to) into the view, taking checkpoints on the way.
    void drawViewRange(int32_t from, int32_t to);
    // After the view grew from `before` live records by drawing the new ones.
    void viewGrew(int32_t before);
    int32_t checkpointSpacing() const;
    void dropCheckpoints();
    // An effect as the view fills it: its corners mapped for the view and
    // its grey level.
    struct ViewEffectLayer {
        std::vector<int32_t> corners;
        int32_t grey = 0;
    };
    // The effects the view shows, in the order they are filled (a previewed
    // one in its place, one that cannot be drawn left out).
    std::vector<ViewEffectLayer> viewEffectLayers();
    // The effects over the view (after its strokes); the view then is no
    // longer background + strokes alone.
    void drawEffectsOnView();
    bool hasWhiteEffect() const;
    // After the list changed: cached lines dropped, unsaved, view redrawn,
    // the host told.
    void effectListChanged();
    // The view's strokes and effects drawn again (the overlay kept).
    void redrawViewEffects();
    EffectListState effectState() const { return {effects_, selectedEffect_}; }
    void applyEffectState(const EffectListState& state);
    // An effect's lines on this page, or nullopt with `error` saying why.
    std::optional<EffectLines> buildLines(const Effect& effect, EffectError& error) const;
    // Records the change from `before` to the current list as one step.
    void recordEffectChange(EffectListState before);
    // The first click of a line run was made at (ox, oy).
    void firstClickForStrokeClip();
    // A new picture: the option off, without telling anyone.
    void resetStrokeClip();
    // The view and the saved result drawn again after the cut changed.
    void strokeCutChanged();
    // Start and end marks along the ray from the centre through (x, y).
    void searchMarksAlongRay(int16_t x, int16_t y);
    // Replaces the moving line while strokes can be laid; false when the
    // projected position equals the last one (the move is then ignored).
    bool followPointer(int16_t& x, int16_t& y);
    void acceptPosition(int16_t x, int16_t y);
    // Lays the stroke the end-point protocol gives; false when none.
    bool endPointClick(int button, int16_t a, int16_t b);

    bool saved_ = true;
    // Changes made through operations; the plain fields below are compared
    // with their last seen values whenever the revision is asked for.
    struct PlainState {
        int32_t ox = 0, oy = 0;
        ClickState clickState = ClickState::None;
        int32_t dirX = 0, dirY = 0;
        float parallelAngle = 0;
        bool autoMode = false;
        int16_t zoom = 1;
        int32_t triangleCount = 0, redoLimit = 0;
        bool operator==(const PlainState&) const = default;
    };
    mutable uint64_t changes_ = 0;
    mutable PlainState seen_;
    DocumentHost& host_;
    const LineParams& lineParams_;
    const AutoParams& autoParams_;
    std::mt19937 random_;
    StrokeCheckpoints viewCheckpoints_;
    StrokeCheckpoints exportCheckpoints_;
    // n while ViewImage is exactly ViewBackground + the first n records (no
    // marks painted on it since), else -1: only then may it become a
    // checkpoint.
    int32_t viewExactCount_ = -1;
    int32_t checkpointSpacing_ = 0;
    std::vector<Effect> effects_;
    // Lines per effect, made when first drawn (nullopt: not made yet).
    mutable std::vector<std::optional<EffectLines>> effectLines_;
    mutable std::vector<std::optional<EffectError>> effectErrors_;
    int32_t selectedEffect_ = -1;
    // The effect shown in place of a stored one while a handle is dragged,
    // and its lines.
    struct EffectPreview {
        int32_t index;
        Effect effect;
        std::optional<EffectLines> lines;
    };
    std::optional<EffectPreview> preview_;
    Effect lastLook_;
    EditHistory history_;
    PreviewShapes previewShapes_;
    ClipPick clipPick_ = ClipPick::None;
    std::vector<EffectPoint> clipCorners_;
    void startClipPick(ClipPick pick);
    StrokeClip strokeClip_;
    // The panel found for strokeClip_ (made when first needed).
    mutable std::optional<StrokePanelCut> strokeCut_;
    int64_t viewBuilds_ = 0;

    // The view still being built, band by band (document_view.cpp).
    struct ViewBands {
        enum : uint8_t { Missing, ViewOnly, Whole };
        int32_t bandRows = 1;
        std::vector<uint8_t> state;    // per band of bandRows rows, top first
        int32_t left = 0;              // bands not Whole
        int32_t focus = 0;             // the band the idle steps grow from
        RVImageHandle marker = 0;      // composed over the picture, or 0
        std::vector<int32_t> corners;  // the live strokes, mapped for the view
        int32_t count = 0;             // how many
        uint64_t revision = 0;         // the store's revision they were mapped at
        // The checkpoints buildView takes, made alongside: records [0, cut)
        // over the background.
        std::vector<int32_t> cuts;
        std::vector<OwnedImage> cutImages;
        // The effects, filled over each band's strokes; `withEffects` says
        // the bands draw them (then the finished view needs no pass of its own).
        std::vector<ViewEffectLayer> effects;
        bool withEffects = false;
    };
    ViewBands viewBands_;
    int32_t viewBandRows_ = 0;
    void buildBands(int32_t first, int32_t last);
    void buildCheckpointBand(int32_t band);
    void viewBandsDone();
    void dropViewBands();
};

}  // namespace ruvel
