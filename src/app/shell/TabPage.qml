import QtQuick
import Ovenda.Kit

// A tab's screen until its own view exists: a white page with its title.
Rectangle {
    property alias title: vc.title
    color: "white"
    BaseVC { id: vc }
}
