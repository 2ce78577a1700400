/*
 * Serves a child window on its own X connection: run loop callbacks drain the event queue, input
 * goes to the CFrame, and damage collects in the back buffer. Painting waits until the batch is
 * done, when flush copies the changed areas to the window. create registers the handlers last, and
 * disconnect starts by removing them. The object deletes itself, either in onFrameClosed or, when
 * a handler closed the frame, at the end of onEvent; the flags inEvent and closed decide which.
 */
#include "gui/x11/x11frame.h"

#include "gui/backbuffer.h"

#include "gui/cdrawcontext.h"
#include "gui/cframe.h"
#include "gui/x11/atoms.h"
#include "gui/x11/urilist.h"
#include "gui/x11/xdndtarget.h"

#include <cairo-xcb.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <xcb/xcb.h>

namespace VSTGUI::X11 {

namespace {
// Nominally about 62 ticks a second; each tick handles events as well as painting.
constexpr uint64_t kPaintIntervalMs = 16;
constexpr uint32_t kDoubleClickMs = 400;
// Applies to each axis separately, in window pixels, with 4 itself still counting.
constexpr int kDoubleClickDistance = 4;

// The screen names its visual only by id, but cairo needs the full description, so the visuals of
// each depth are searched. The result points into the connection's setup data and must not be
// freed or used after disconnecting.
xcb_visualtype_t* findVisual (const xcb_screen_t* screen, xcb_visualid_t id)
{
	for (auto depths = xcb_screen_allowed_depths_iterator (screen); depths.rem; xcb_depth_next (&depths))
		for (auto visuals = xcb_depth_visuals_iterator (depths.data); visuals.rem; xcb_visualtype_next (&visuals))
			if (visuals.data->visual_id == id)
				return visuals.data;
	return nullptr;
}

int32_t modifiersFromState (uint16_t state)
{
	int32_t bits = 0;
	if (state & XCB_MOD_MASK_SHIFT)
		bits |= kShift;
	if (state & XCB_MOD_MASK_CONTROL)
		bits |= kControl;
	if (state & XCB_MOD_MASK_1)
		bits |= kAlt;
	if (state & XCB_MOD_MASK_4)
		bits |= kApple;
	return bits;
}

// The state mask has no bits for buttons 8 and 9, so holding them does not show up here; they are
// seen only through the detail of a press or release.
int32_t buttonsFromState (uint16_t state)
{
	int32_t bits = 0;
	if (state & XCB_BUTTON_MASK_1)
		bits |= kLButton;
	if (state & XCB_BUTTON_MASK_2)
		bits |= kMButton;
	if (state & XCB_BUTTON_MASK_3)
		bits |= kRButton;
	return bits;
}

// Answers 0 for a button without a mapping, which includes the wheel's 4 to 7; the callers then
// drop the event.
int32_t buttonBit (xcb_button_t button)
{
	switch (button)
	{
		case 1: return kLButton;
		case 2: return kMButton;
		case 3: return kRButton;
		case 8: return kButton4;
		case 9: return kButton5;
		default: return 0;
	}
}
} // namespace

class FrameWindow : public IPlatformFrame, public IEventHandler, public ITimerHandler
{
public:
	FrameWindow (CFrame& frame, const SharedPointer<IRunLoop>& runLoop) : frame (frame), runLoop (runLoop) {}

	void onFrameClosed () override;

	bool create (uint32_t parent, const CRect& size);
	uint32_t getWindow () const { return window; }

	void invalidRect (const CRect& rect) override { backBuffer.invalidate (rect); }
	bool setSize (const CRect& size) override;
	void flush () override;
	void onEvent () override;
	/** The next event to handle, with queued pointer motion merged. */
	xcb_generic_event_t* nextEvent ();
	// Waiting for a reply can move events from the socket into xcb's queue, where the descriptor
	// no longer signals them. The timer picks those up, and it also paints areas that were
	// invalidated outside an event.
	void onTimer () override { onEvent (); }

private:
	// Private, so that the window can end only through onFrameClosed and its deferred counterpart
	// in onEvent.
	~FrameWindow () override;
	void handleEvent (xcb_generic_event_t* event);
	void onButtonPress (const xcb_button_press_event_t& event);
	void onButtonRelease (const xcb_button_release_event_t& event);
	void onMotion (const xcb_motion_notify_event_t& event);
	void resizeBuffers (int width, int height);
	void paint ();
	void disconnect ();
	void disconnectHandlers ();

	CFrame& frame;
	SharedPointer<IRunLoop> runLoop;
	xcb_connection_t* connection {nullptr};
	xcb_screen_t* screen {nullptr};
	xcb_visualtype_t* visual {nullptr};
	xcb_window_t window {0};
	BackBuffer backBuffer;
	cairo_surface_t* windowSurface {nullptr};
	int width {0};
	int height {0};
	std::unique_ptr<XdndTarget> dropTarget;
	xcb_generic_event_t* pendingEvent {nullptr}; // read while merging motion, handled next
	bool handlersRegistered {false};
	// True while onEvent's loop runs; it holds back nested event handling, painting and
	// self-deletion.
	bool inEvent {false};
	bool closed {false};

	xcb_button_t lastButton {0};
	xcb_timestamp_t lastPressTime {0};
	CPoint lastPressPoint;
};

// A false answer can leave the object half built. createFrameWindow then disposes of it through
// onFrameClosed, and disconnect checks which pieces exist before releasing them.
bool FrameWindow::create (uint32_t parent, const CRect& size)
{
	if (!runLoop || parent == 0)
		return false;
	int screenNumber = 0;
	connection = xcb_connect (nullptr, &screenNumber);
	if (!connection || xcb_connection_has_error (connection))
		return false;
	// The reply proves that the parent exists and names its root window. The screen is found from
	// that root, as the parent need not be on the connection's default screen.
	auto geometryCookie = xcb_get_geometry (connection, parent);
	xcb_get_geometry_reply_t* parentGeometry = xcb_get_geometry_reply (connection, geometryCookie, nullptr);
	if (!parentGeometry)
		return false;
	const xcb_window_t root = parentGeometry->root;
	std::free (parentGeometry);
	for (auto it = xcb_setup_roots_iterator (xcb_get_setup (connection)); it.rem; xcb_screen_next (&it))
		if (it.data->root == root)
			screen = it.data;
	if (!screen || !(visual = findVisual (screen, screen->root_visual)))
		return false;

	// X refuses windows without width or height, so a width of 0.4, which rounds to 0, is raised
	// to 1.
	width = std::max (1, static_cast<int> (std::lround (size.getWidth ())));
	height = std::max (1, static_cast<int> (std::lround (size.getHeight ())));
	window = xcb_generate_id (connection);
	const uint32_t eventMask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
	                           XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
	                           XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
	                           XCB_EVENT_MASK_PROPERTY_CHANGE;
	// No background: the server never clears the window, so exposing it does not flicker.
	const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, eventMask, screen->default_colormap};
	// The values must stand in the order of the mask bits, lowest first. The checked request waits
	// for the server's verdict, so a failure is known here and does not turn up later as an error
	// in the event queue.
	auto createCookie = xcb_create_window_checked (
	    connection, screen->root_depth, window, parent, 0, 0, static_cast<uint16_t> (width),
	    static_cast<uint16_t> (height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
	    XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP, values);
	if (xcb_generic_error_t* error = xcb_request_check (connection, createCookie))
	{
		std::free (error);
		// A cleared id keeps disconnect from destroying a window that was never made.
		window = 0;
		return false;
	}

	// XEmbed: version 0 with the mapped flag, or some hosts never show the window.
	const xcb_atom_t xembedInfo = internAtom (connection, "_XEMBED_INFO");
	const uint32_t xembed[] = {0, 1};
	xcb_change_property (connection, XCB_PROP_MODE_REPLACE, window, xembedInfo, xembedInfo, 32, 2, xembed);
	dropTarget = std::make_unique<XdndTarget> (connection, screen->root, window, frame);
	xcb_map_window (connection, window);

	resizeBuffers (width, height);
	xcb_flush (connection);

	// Comes after the drop target and the buffers, because callbacks can arrive from here on and
	// use both.
	handlersRegistered = runLoop->registerEventHandler (xcb_get_file_descriptor (connection), this);
	if (!handlersRegistered)
		return false;
	runLoop->registerTimer (kPaintIntervalMs, this);
	return true;
}

FrameWindow::~FrameWindow ()
{
	// An event can still be parked here if the frame closed before the next call of nextEvent.
	std::free (std::exchange (pendingEvent, nullptr));
	disconnect ();
}

void FrameWindow::onFrameClosed ()
{
	// Unregistering from inside our own callback is allowed; deleting ourselves there is not.
	disconnectHandlers ();
	closed = true;
	if (!inEvent)
		delete this;
}

void FrameWindow::disconnectHandlers ()
{
	// The flag makes repeated calls harmless: after a broken connection, onEvent has already come
	// here before onFrameClosed and the destructor do.
	if (handlersRegistered)
	{
		runLoop->unregisterEventHandler (this);
		runLoop->unregisterTimer (this);
		handlersRegistered = false;
	}
}

void FrameWindow::disconnect ()
{
	disconnectHandlers ();
	// The drop target and the surface both use the connection, so they go before it is closed.
	dropTarget.reset ();
	if (windowSurface)
	{
		// cairo keeps a device per connection; finish it, or a later connection at the same
		// address would find the stale one.
		cairo_device_t* device = cairo_device_reference (cairo_surface_get_device (windowSurface));
		// The extra reference taken above keeps the device valid after its surface is gone.
		cairo_surface_destroy (std::exchange (windowSurface, nullptr));
		if (device)
		{
			cairo_device_finish (device);
			cairo_device_destroy (device);
		}
	}
	if (connection)
	{
		if (window && !xcb_connection_has_error (connection))
		{
			xcb_destroy_window (connection, window);
			xcb_flush (connection);
		}
		xcb_disconnect (connection);
		connection = nullptr;
	}
	window = 0;
}

// Serves setSize as well as size changes reported by the server. The members take the size the
// back buffer reports. The surface is made on the first call; after that cairo has to be told each
// new size, as it does not follow the window by itself.
void FrameWindow::resizeBuffers (int newWidth, int newHeight)
{
	backBuffer.resize (newWidth, newHeight);
	width = backBuffer.getWidth ();
	height = backBuffer.getHeight ();
	if (!windowSurface)
		windowSurface = cairo_xcb_surface_create (connection, window, visual, width, height);
	else
		cairo_xcb_surface_set_size (windowSurface, width, height);
}

bool FrameWindow::setSize (const CRect& size)
{
	if (!connection)
		return false;
	const int newWidth = std::max (1, static_cast<int> (std::lround (size.getWidth ())));
	const int newHeight = std::max (1, static_cast<int> (std::lround (size.getHeight ())));
	if (newWidth == width && newHeight == height)
		return true;
	const uint32_t values[] = {static_cast<uint32_t> (newWidth), static_cast<uint32_t> (newHeight)};
	xcb_configure_window (connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
	// The buffers change at once, without waiting for the server's ConfigureNotify; when that
	// arrives with the same size, handleEvent finds nothing to do.
	resizeBuffers (newWidth, newHeight);
	flush ();
	return true;
}

void FrameWindow::paint ()
{
	// Draw the invalid areas into the back buffer, then copy just those areas to the window.
	const auto areas = backBuffer.paint (frame);
	if (areas.empty () || !windowSurface)
		return;
	cairo_t* cr = cairo_create (windowSurface);
	// SOURCE replaces the window's pixels instead of blending over them, and the one fill below
	// covers all the rectangles.
	cairo_set_operator (cr, CAIRO_OPERATOR_SOURCE);
	cairo_set_source_surface (cr, backBuffer.getSurface (), 0., 0.);
	for (const CRect& area : areas)
		cairo_rectangle (cr, area.left, area.top, area.getWidth (), area.getHeight ());
	cairo_fill (cr);
	cairo_destroy (cr);
	cairo_surface_flush (windowSurface);
}

void FrameWindow::flush ()
{
	// Does nothing during a batch of events; onEvent calls it again after the loop, so many
	// changes cost one paint.
	if (!connection || inEvent)
		return;
	paint ();
	xcb_flush (connection);
}

// The caller frees the result; null means nothing is left. With moves A and B of equal state and
// then a press C queued, A is freed, C is parked in pendingEvent and B is returned. The next call
// starts with C, so the order is kept.
xcb_generic_event_t* FrameWindow::nextEvent ()
{
	xcb_generic_event_t* event = std::exchange (pendingEvent, nullptr);
	if (!event)
		event = xcb_poll_for_event (connection);
	// Pointer motion queued behind a move is merged into the latest one (same buttons and keys), so
	// a drag costs one redraw per batch of events, not one per event.
	while (event && (event->response_type & 0x7f) == XCB_MOTION_NOTIFY)
	{
		// Looks only at what xcb has already read, so merging does not go back to the socket for
		// more.
		xcb_generic_event_t* next = xcb_poll_for_queued_event (connection);
		if (!next)
			break;
		const auto* motion = reinterpret_cast<xcb_motion_notify_event_t*> (event);
		const auto* nextMotion = reinterpret_cast<xcb_motion_notify_event_t*> (next);
		if ((next->response_type & 0x7f) != XCB_MOTION_NOTIFY || nextMotion->state != motion->state)
		{
			pendingEvent = next;
			break;
		}
		std::free (event);
		event = next;
	}
	return event;
}

void FrameWindow::onEvent ()
{
	// The inEvent test matters when a handler runs the host's loop itself and so gets called back
	// here.
	if (!connection || inEvent || closed)
		return;
	if (xcb_connection_has_error (connection))
	{
		// A broken connection would report its descriptor readable forever.
		disconnectHandlers ();
		return;
	}
	// A view may close the frame (and so this window) from inside an event: the frame stays
	// alive until the loop ends, and the window deletes itself afterwards.
	SharedPointer<CFrame> keepFrame (&frame);
	inEvent = true;
	while (!closed)
	{
		xcb_generic_event_t* event = nextEvent ();
		if (!event)
			break;
		handleEvent (event);
		std::free (event);
	}
	// Has to be cleared before flush, which would otherwise return at once.
	inEvent = false;
	if (closed)
	{
		// keepFrame is a local and outlives this deletion, so the frame is released after the
		// window. No member may be touched from here on.
		delete this;
		return;
	}
	flush ();
}

void FrameWindow::handleEvent (xcb_generic_event_t* event)
{
	// The top bit only marks events sent by another client; masking it off leaves the type.
	switch (event->response_type & 0x7f)
	{
		case XCB_EXPOSE: {
			auto* expose = reinterpret_cast<xcb_expose_event_t*> (event);
			// Only marks the area; the pixels are copied in the flush after the batch.
			backBuffer.invalidate (CRect (expose->x, expose->y, expose->x + expose->width, expose->y + expose->height));
			break;
		}
		case XCB_CONFIGURE_NOTIFY: {
			auto* configure = reinterpret_cast<xcb_configure_notify_event_t*> (event);
			if (configure->window == window && (configure->width != width || configure->height != height))
				resizeBuffers (configure->width, configure->height);
			break;
		}
		case XCB_BUTTON_PRESS: onButtonPress (*reinterpret_cast<xcb_button_press_event_t*> (event)); break;
		case XCB_BUTTON_RELEASE: onButtonRelease (*reinterpret_cast<xcb_button_release_event_t*> (event)); break;
		case XCB_MOTION_NOTIFY: onMotion (*reinterpret_cast<xcb_motion_notify_event_t*> (event)); break;
		case XCB_LEAVE_NOTIFY: {
			// A mode other than normal means that a grab starting or ending caused the event, not
			// the pointer moving out.
			auto* leave = reinterpret_cast<xcb_leave_notify_event_t*> (event);
			// While a button is held the pointer is grabbed and moves keep coming.
			if (leave->mode == XCB_NOTIFY_MODE_NORMAL && buttonsFromState (leave->state) == 0)
				frame.platformOnMouseExited ();
			break;
		}
		// Client messages and selection replies are delivered without a bit in the window's event
		// mask; here they carry the steps of a drag and its data.
		case XCB_CLIENT_MESSAGE:
			dropTarget->onClientMessage (*reinterpret_cast<xcb_client_message_event_t*> (event));
			break;
		case XCB_SELECTION_NOTIFY:
			dropTarget->onSelectionNotify (*reinterpret_cast<xcb_selection_notify_event_t*> (event));
			break;
		default: break;
	}
}

void FrameWindow::onButtonPress (const xcb_button_press_event_t& event)
{
	const CPoint where (event.event_x, event.event_y);
	const int32_t modifiers = modifiersFromState (event.state);
	// Buttons 4 to 7 are wheel steps: 4 and 5 give +1 and -1 on the Y axis, 6 and 7 the same on X.
	// Their releases are dropped in onButtonRelease, where buttonBit answers 0.
	if (event.detail >= 4 && event.detail <= 7)
	{
		const CMouseWheelAxis axis = event.detail <= 5 ? kMouseWheelAxisY : kMouseWheelAxisX;
		const float distance = (event.detail == 4 || event.detail == 6) ? 1.f : -1.f;
		frame.platformOnWheel (where, axis, distance, CButtonState (modifiers | buttonsFromState (event.state)));
		return;
	}
	const int32_t button = buttonBit (event.detail);
	if (button == 0)
		return;
	// The event's state describes the moment before the press, so the new button has to come from
	// detail.
	int32_t state = button | modifiers;
	// The unsigned difference stays right when the server's 32-bit time wraps: from 4294967290 to
	// 10 it is 16 ms.
	if (event.detail == lastButton && event.time - lastPressTime < kDoubleClickMs &&
	    std::abs (where.x - lastPressPoint.x) <= kDoubleClickDistance &&
	    std::abs (where.y - lastPressPoint.y) <= kDoubleClickDistance)
	{
		state |= kDoubleClick;
		lastButton = 0; // a third press starts over
	}
	else
	{
		lastButton = event.detail;
	}
	lastPressTime = event.time;
	lastPressPoint = where;
	frame.platformOnMouseDown (where, CButtonState (state));
}

void FrameWindow::onButtonRelease (const xcb_button_release_event_t& event)
{
	// Here the state still includes the button being let go, so detail says which one it is.
	const int32_t button = buttonBit (event.detail);
	if (button == 0)
		return;
	frame.platformOnMouseUp (CPoint (event.event_x, event.event_y),
	                         CButtonState (button | modifiersFromState (event.state)));
}

void FrameWindow::onMotion (const xcb_motion_notify_event_t& event)
{
	const int32_t state = buttonsFromState (event.state) | modifiersFromState (event.state);
	frame.platformOnMouseMoved (CPoint (event.event_x, event.event_y), CButtonState (state));
}

IPlatformFrame* createFrameWindow (CFrame& frame, uint32_t parentWindow, const CRect& size,
                                   const SharedPointer<IRunLoop>& runLoop)
{
	auto* window = new FrameWindow (frame, runLoop);
	if (!window->create (parentWindow, size))
	{
		// Nothing is registered and no event is running, so this deletes the window at once.
		window->onFrameClosed ();
		return nullptr;
	}
	return window;
}

uint32_t getFrameWindowId (const IPlatformFrame* platformFrame)
{
	// A null pointer and another kind of platform frame both fail the cast and end up as 0.
	auto* window = dynamic_cast<const FrameWindow*> (platformFrame);
	return window ? window->getWindow () : 0;
}

} // namespace VSTGUI::X11
