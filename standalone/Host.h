// A small, complete OpenFX host. It loads a plug-in bundle with dlopen and
// OfxGetPlugin, hands it an OfxHost whose fetchSuite offers the property,
// parameter, image-effect, multithread, interact, memory and message suites,
// and drives it through the actions. Tests, benchmarks and the command-line
// renderer all use it, so what the tests show is what the tools do.
//
// Typical use:
//   Host host;                                   // the bundle built with this tree
//   if (host.start() != kOfxStatOK) ...          // open, load, describe, describe in context
//   EffectInstance* fx = host.createInstance();  // the filter context
//   fx->setSource(picture);
//   fx->setValue("bend", 1.2);
//   fx->render({/*time*/ 0});
//   RgbaImage out = fx->output();
//
// The plug-in keeps its suite pointers process-wide, so one Host drives it at
// a time; a later Host takes over when it opens the bundle. Every call reports
// the OfxStatus the plug-in or the host returned.
#pragma once

#include "Faults.h"
#include "Images.h"
#include "Params.h"
#include "PropertySet.h"
#include "StatusName.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vitrel::standalone {

struct Effect;
struct HostState;
struct Interact;
class Host;

// Rows are observable through the abort entry, which the plug-in asks once
// per row (rowsStarted counts every abort call of the render, so checks made
// outside the rows can take it past rowsTotal: clamp when showing it);
// slices are the completed slices of the render's multiThread calls.
struct RenderProgress {
  int rowsStarted = 0;
  int rowsTotal = 0;
  int slicesDone = 0;
  int slicesTotal = 0;
};

struct RenderRequest {
  double time = 0;
  double scaleX = 1, scaleY = 1;
  std::optional<OfxRectI> window;  // default: the output image's bounds
  unsigned threads = 0;            // CPU count the multithread suite reports; 0: the host's
  int abortAfter = -1;             // abort answers 0 this many times, then 1; -1: never
  bool draft = false;              // kOfxImageEffectPropRenderQualityDraft
  bool interactive = false;        // kOfxImageEffectPropInteractiveRenderStatus
  // Edits the render's inArgs just before the call (add, change or remove
  // properties, e.g. kOfxImageEffectPropMetalEnabled).
  std::function<void(PropertySet& inArgs)> adjustArgs;
  // Called from the rendering threads, possibly concurrently.
  std::function<void(const RenderProgress&)> progress;
  // Also receives this render's output (each render has its own output
  // image, so concurrent renders can be compared).
  RgbaImage* output = nullptr;
};

// What a viewer shows an overlay: the arguments of every interact action.
struct ViewerState {
  double pixelScaleX = 1, pixelScaleY = 1;  // canonical units per screen pixel
  double renderScaleX = 1, renderScaleY = 1;
  double background[3] = {0, 0, 0};
  std::optional<double> screenPixelRatio;  // the host extension property, absent by default
};

// One open overlay interact (one viewer) of an instance.
class OverlayView {
 public:
  ~OverlayView();
  OfxInteractHandle handle() const;
  PropertySet& properties();  // the interact instance's own properties
  ViewerState& viewer() { return viewer_; }

  OfxStatus draw(double time = 0);
  OfxStatus penDown(double x, double y, double time = 0, double pressure = 1);
  OfxStatus penMotion(double x, double y, double time = 0, double pressure = 1);
  OfxStatus penUp(double x, double y, double time = 0, double pressure = 0);
  OfxStatus keyDown(int keySym, const std::string& keyString = "", double time = 0);
  OfxStatus keyUp(int keySym, const std::string& keyString = "", double time = 0);
  OfxStatus keyRepeat(int keySym, const std::string& keyString = "", double time = 0);
  OfxStatus gainFocus(double time = 0);
  OfxStatus loseFocus(double time = 0);
  // Any interact action with arguments the caller built.
  OfxStatus action(const char* action, PropertySet* inArgs);

  int redrawRequests() const;  // interactRedraw calls on this interact
  int swapRequests() const;    // interactSwapBuffers calls

 private:
  friend class EffectInstance;
  OverlayView(Host& host, Effect& effect);
  Host& host_;
  Effect& effect_;
  std::unique_ptr<Interact> interact_;
  ViewerState viewer_;
  bool bare_ = false;  // made without the plug-in: closing sends nothing
  OfxStatus pen(const char* action, double x, double y, double time, double pressure);
  OfxStatus key(const char* action, int keySym, const std::string& keyString, double time);
  PropertySet commonArgs(double time) const;
};

// One effect instance the host created.
class EffectInstance {
 public:
  ~EffectInstance();
  bool created() const { return created_; }  // the create action succeeded
  const std::string& context() const;
  OfxImageEffectHandle handle() const;
  PropertySet& properties();                        // the instance's property set
  PropertySet* clipProperties(const std::string& clip);  // null for an unknown clip
  ParamSet& params();

  // Parameters by name, as a user sets them. Number-valued types take one
  // value per dimension (int types are rounded); kOfxStatErrUnknown for an
  // unknown name, kOfxStatErrValue for the wrong number of values.
  OfxStatus setValue(const std::string& name, const std::vector<double>& values);
  OfxStatus setValue(const std::string& name, double value);
  OfxStatus setText(const std::string& name, const std::string& text);
  OfxStatus setKey(const std::string& name, double time, const std::vector<double>& values);
  OfxStatus setKey(const std::string& name, double time, double value);
  OfxStatus setTextKey(const std::string& name, double time, const std::string& text);
  OfxStatus deleteKey(const std::string& name, double time);
  OfxStatus deleteAllKeys(const std::string& name);
  bool hasParam(const std::string& name) const;
  std::vector<double> values(const std::string& name, double time = 0) const;  // empty when unknown
  double value(const std::string& name, double time = 0) const;                 // first dimension, NaN when unknown
  int integer(const std::string& name, double time = 0) const;
  std::string text(const std::string& name, double time = 0) const;
  std::vector<double> keyTimes(const std::string& name) const;
  // The time paramSetValue writes a key at when the parameter has keys.
  void setCurrentTime(double time);

  // Everything the plug-in wrote through the parameter suite, and the edit
  // brackets it opened, in order.
  std::vector<ParamWrite> writes() const;
  std::vector<EditBracket> brackets() const;
  int openBrackets() const;
  void clearWriteLog();

  // Images. The source picture is stored in the layout asked for (converted
  // from float RGBA); the output image is made afresh, filled with the fill
  // colour, at the start of every render.
  void setSource(const RgbaImage& picture, const ImageLayout& layout = {});
  void setOutputLayout(const ImageLayout& layout);  // bounds empty: the source bounds
  void setOutputFill(float r, float g, float b, float a);
  // The source clip's region of definition in canonical coordinates. Unless
  // set, the source image's bounds times its pixel aspect (render scale 1).
  void setSourceRegion(const OfxRectD& region);
  void clearSourceRegion();
  OfxRectD sourceRegion() const;
  // Frame rate of the instance and both clips; nullopt removes the property.
  void setFrameRate(std::optional<double> fps);
  RgbaImage output() const;        // the last render's output, as float RGBA
  RgbaImage source() const;        // the stored source, read back
  bool outputGuardIntact() const;  // no byte written outside the output's pixels
  int imagesFetched() const;
  int imagesReleased() const;
  int imagesOutstanding() const;

  // Actions. Renders may run on several threads at once; each has its own
  // output image. output() shows the one that finished last (and nothing
  // while a render that reuses that image runs).
  OfxStatus render(const RenderRequest& request = {});
  OfxStatus renderTo(const RenderRequest& request, RgbaImage& out);
  // The brackets a host puts around the renders of a frame range.
  OfxStatus beginSequenceRender(double first, double last, double scaleX = 1, double scaleY = 1);
  OfxStatus endSequenceRender(double first, double last, double scaleX = 1, double scaleY = 1);
  // Begin/instance-changed/end, as a host sends them for one user edit or a
  // push button press.
  OfxStatus instanceChanged(const std::string& param, double time = 0,
                            const std::string& reason = kOfxChangeUserEdited);
  // kOfxStatOK when the plug-in reports an identity; clip and time then hold
  // what it named.
  OfxStatus isIdentity(double time, std::string* clip = nullptr, double* clipTime = nullptr,
                       double scaleX = 1, double scaleY = 1, std::optional<OfxRectI> window = {});
  OfxStatus regionsOfInterest(double time, const OfxRectD& region, OfxRectD* sourceRoi,
                              double scaleX = 1, double scaleY = 1);
  OfxStatus regionOfDefinition(double time, OfxRectD* region, double scaleX = 1, double scaleY = 1);
  // outArgs, when given, receives the filled argument set.
  OfxStatus clipPreferences(PropertySet* outArgs = nullptr);
  OfxStatus callAction(const char* action, PropertySet* inArgs, PropertySet* outArgs);

  // Overlays: opening one describes the overlay interact (once) and creates
  // an interact instance. Null, with the status, when the plug-in has no
  // overlay or refuses.
  OverlayView* openOverlay(OfxStatus* status = nullptr);
  // An interact instance the host knows (its redraw requests are counted)
  // that the plug-in never saw created: no overlay action is sent for it.
  // For tests that hand its handle to the plug-in themselves.
  OverlayView* openBareInteract();
  OfxStatus closeOverlay(OverlayView* overlay);
  int redrawRequests() const;  // over every overlay of this instance, open or closed

 private:
  friend class Host;
  EffectInstance(Host& host, std::unique_ptr<Effect> effect);
  Host& host_;
  std::unique_ptr<Effect> effect_;
  std::vector<std::unique_ptr<OverlayView>> overlays_;
  bool created_ = false;
  Param* param(const std::string& name) const;
};

class Host {
 public:
  // The bundle folder (…/TaviskVitrel.ofx.bundle).
  explicit Host(std::string bundlePath = defaultBundlePath());
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  static std::string defaultBundlePath();  // the bundle built with this tree
  // <bundle>/Contents/Linux-x86-64/<bundle name without .ofx.bundle>.ofx
  static std::string binaryPath(const std::string& bundlePath);

  // The host descriptor the plug-in sees (kOfxPropName, kOfxPropLabel,
  // supported contexts, depths, components, overlays, tiles, ...). Change it
  // before load.
  PropertySet& properties();
  void setName(const std::string& name);
  Faults& faults();
  // CPU count the multithread suite reports, at least 1.
  void setThreadCount(unsigned count);
  unsigned threadCount() const;

  // Each step runs the ones before it when they have not run yet.
  OfxStatus open();  // dlopen, OfxGetNumberOfPlugins, OfxGetPlugin(0), setHost
  OfxStatus load();  // kOfxActionLoad
  OfxStatus describe();
  OfxStatus describeInContext(const std::string& context = kOfxImageEffectContextFilter);
  OfxStatus start(const std::string& context = kOfxImageEffectContextFilter);
  const std::string& lastError() const;  // why open() failed, for people

  const OfxPlugin* plugin() const;
  int pluginCount() const;
  OfxHost* ofxHost();
  OfxStatus callAction(const char* action, const void* handle, PropertySet* inArgs, PropertySet* outArgs);

  // What describe and describe-in-context produced.
  PropertySet& descriptorProperties();
  PropertySet* contextProperties(const std::string& context);
  std::vector<std::string> clipNames(const std::string& context = kOfxImageEffectContextFilter) const;
  PropertySet* clipDescriptor(const std::string& context, const std::string& clip);
  std::vector<ParamDescriptor> parameters(const std::string& context = kOfxImageEffectContextFilter) const;

  // kOfxActionCreateInstance on a new instance of the described context
  // (describing it first when needed). On failure null, with the status, and
  // the instance is discarded; with keepOnFailure the instance stays for
  // inspection (created() is false and no destroy action is sent for it).
  EffectInstance* createInstance(const std::string& context = kOfxImageEffectContextFilter,
                                 OfxStatus* status = nullptr, bool keepOnFailure = false);
  OfxStatus destroyInstance(EffectInstance* instance);

  // Messages the plug-in posted through the message suite ("type: text").
  std::vector<std::string> messages() const;
  // Blocks from the memory and image-memory suites not yet freed.
  int memoryOutstanding() const;

  HostState& state() { return *state_; }

 private:
  std::unique_ptr<HostState> state_;
  std::vector<std::unique_ptr<EffectInstance>> instances_;
};

}  // namespace vitrel::standalone
