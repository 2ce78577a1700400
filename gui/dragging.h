// Drag and drop: the dragged data package, the drag event and the interface of a drop target.
#pragma once

#include "gui/cbaseobject.h"
#include "gui/cbuttonstate.h"
#include "gui/cpoint.h"

#include <string>
#include <vector>

namespace VSTGUI {

class IDataPackage : public ReferenceCounted
{
public:
	enum Type
	{
		kFilePath = 0, // UTF-8 file-system path, without terminating zero in the size
		kText,
		kBinary,
		kError = -1,
	};

	virtual uint32_t getCount () const = 0;
	virtual uint32_t getDataSize (uint32_t index) const = 0;
	virtual Type getDataType (uint32_t index) const = 0;
	/** Points buffer at the item's bytes (valid while the package lives) and answers its size. */
	virtual uint32_t getData (uint32_t index, const void*& buffer, Type& type) const = 0;
};

/** A data package built from a list of items. */
class DataPackage : public IDataPackage
{
public:
	void addItem (Type type, std::string bytes) { items.push_back ({type, std::move (bytes)}); }
	void addFilePath (const std::string& path) { addItem (kFilePath, path); }

	uint32_t getCount () const override { return static_cast<uint32_t> (items.size ()); }
	uint32_t getDataSize (uint32_t index) const override;
	Type getDataType (uint32_t index) const override;
	uint32_t getData (uint32_t index, const void*& buffer, Type& type) const override;

private:
	struct Item
	{
		Type type;
		std::string bytes;
	};
	std::vector<Item> items;
};

enum class DragOperation
{
	Copy = 0,
	Move,
	Link,
	None = -1,
};

struct DragEventData
{
	IDataPackage* drag {nullptr};
	/** Frame coordinates. */
	CPoint pos;
	CButtonState modifiers;
};

/** A drop target is not owned by the container it is set on. */
class IDropTarget
{
public:
	virtual ~IDropTarget () = default;
	virtual DragOperation onDragEnter (DragEventData data) = 0;
	virtual DragOperation onDragMove (DragEventData data) = 0;
	virtual void onDragLeave (DragEventData data) = 0;
	virtual bool onDrop (DragEventData data) = 0;
};

} // namespace VSTGUI
