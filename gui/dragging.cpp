/*
 * Answers indexed queries on a package's items; an index past the end gives size 0 and kError
 * instead of failing.
 */
#include "gui/dragging.h"

namespace VSTGUI {

uint32_t DataPackage::getDataSize (uint32_t index) const
{
	return index < items.size () ? static_cast<uint32_t> (items[index].bytes.size ()) : 0;
}

IDataPackage::Type DataPackage::getDataType (uint32_t index) const
{
	return index < items.size () ? items[index].type : kError;
}

uint32_t DataPackage::getData (uint32_t index, const void*& buffer, Type& type) const
{
	if (index >= items.size ())
	{
		buffer = nullptr;
		type = kError;
		return 0;
	}
	// The pointer refers to the package's own storage, so adding items later may invalidate it.
	buffer = items[index].bytes.data ();
	type = items[index].type;
	return static_cast<uint32_t> (items[index].bytes.size ());
}

} // namespace VSTGUI
