#pragma once
// A user's paper format for the paper-format tests: A4 with one disc label.

#include "kernel/catalogues/CCDPaperFormat.h"

#include <memory>

namespace papertest {

inline std::shared_ptr<CCDPaperFormat> customFormat(const QString& id, const QString& manufacturer = "Mine")
{
    auto format = std::make_shared<CCDPaperFormat>();
    format->setId(id);
    format->setManufacturer(manufacturer);
    format->setPaperSize(3);
    CCDLabelFormat label;
    label.setLabelType(3);
    label.setWidth(300);
    label.setHeight(300);
    format->addLabel(label);
    return format;
}

} // namespace papertest
