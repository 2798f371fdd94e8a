import QtQuick
import Ovenda.Kit
import Ovenda.Account

// The login screen in a navigation container of its own, as the profile presents it, so
// that password recovery can be pushed over it and pop back to it.
BaseNavVC {
    id: nav
    objectName: "loginNav"
    required property Navigator navigator
    property QtObject delegete: null

    Component.onCompleted: setRoot(loginPage, { navigator: nav.navigator, container: nav, delegete: nav.delegete })

    Component {
        id: loginPage
        LoginView {}
    }
}
