import QtQuick
import Ovenda.Kit

// One row of a form: its label, then its field, 30 points high and centred in the row.
Item {
    id: row
    property alias label: labelText.text
    property real labelWidth: 70
    property real labelX: 0
    property alias field: field
    property real fieldWidth: width - field.x

    Text {
        id: labelText
        x: row.labelX
        width: row.labelWidth
        height: row.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 13
        color: Theme.secondaryText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    SecretField {
        id: field
        x: row.labelX + row.labelWidth
        anchors.verticalCenter: parent.verticalCenter
        width: row.fieldWidth
        height: 30
        accessibleName: row.label.replace(/[：:]$/, "") // "验证码：" reads as "验证码"
    }
}
