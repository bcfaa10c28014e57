'''BlueZ mock whose pairing asks the registered agent

Built on python-dbusmock's "bluez5" template. Differences that matter to the workstation:
- Device1.Pair asks the default org.bluez.Agent1 for the PIN code and fails with
  org.bluez.Error.AuthenticationFailed when it differs from the device's PIN;
- StartDiscovery works without SetDiscoveryFilter and brings the devices "in range" into view;
- org.bluez.Mock gains AddInRange(adapter, address, name, pin) and SetPin(adapter, address, pin).
'''

import dbus

from dbusmock import OBJECT_MANAGER_IFACE, mockobject
from dbusmock.templates import bluez5

BUS_NAME = bluez5.BUS_NAME
MAIN_OBJ = bluez5.MAIN_OBJ
SYSTEM_BUS = True
IS_OBJECT_MANAGER = True

ADAPTER_IFACE = bluez5.ADAPTER_IFACE
DEVICE_IFACE = bluez5.DEVICE_IFACE
MOCK_IFACE = bluez5.BLUEZ_MOCK_IFACE
AGENT_IFACE = 'org.bluez.Agent1'

PINS = {}       # device path -> PIN
IN_RANGE = {}   # adapter path -> [(address, name)]


def device_path(adapter, address):
    return '/org/bluez/' + adapter + '/dev_' + address.replace(':', '_').upper()


def find_agent(bus, agent_path):
    '''The unique name that exports the default agent (the mock does not see callers).'''
    own = bus.get_unique_name()
    for name in bus.list_names():
        if not name.startswith(':') or name == own:
            continue
        try:
            xml = bus.get_object(name, agent_path, introspect=False).Introspect(
                dbus_interface='org.freedesktop.DBus.Introspectable', timeout=0.5)
        except dbus.exceptions.DBusException:
            continue
        if AGENT_IFACE in xml:
            return name
    return None


def Pair(device):
    if device.paired:
        raise dbus.exceptions.DBusException('Device already paired', name='org.bluez.Error.AlreadyExists')
    manager = mockobject.objects['/org/bluez']
    agent_path = manager.default_agent
    if not agent_path:
        raise dbus.exceptions.DBusException('No agent', name='org.bluez.Error.AuthenticationFailed')
    bus = dbus.SystemBus()
    owner = find_agent(bus, agent_path)
    if owner is None:
        raise dbus.exceptions.DBusException('Agent gone', name='org.bluez.Error.AuthenticationFailed')
    agent = bus.get_object(owner, agent_path, introspect=False)
    try:
        pin = agent.RequestPinCode(dbus.ObjectPath(device.path), dbus_interface=AGENT_IFACE, timeout=10)
    except dbus.exceptions.DBusException as e:
        raise dbus.exceptions.DBusException('Agent refused: ' + str(e),
                                            name='org.bluez.Error.AuthenticationRejected')
    if str(pin) != PINS.get(device.path, ''):
        raise dbus.exceptions.DBusException('Wrong PIN', name='org.bluez.Error.AuthenticationFailed')
    adapter_name = str(device.props[DEVICE_IFACE]['Adapter']).split('/')[-1]
    bluez5.PairDevice(mockobject.objects['/'], adapter_name, str(device.props[DEVICE_IFACE]['Address']), 5898764)


def StartDiscovery(adapter):
    adapter.props[ADAPTER_IFACE]['Discovering'] = True
    adapter_name = adapter.path.split('/')[-1]
    root = mockobject.objects['/']
    for address, name in IN_RANGE.pop(adapter.path, []):
        bluez5.AddDevice(root, adapter_name, address, name)
        patch_device(device_path(adapter_name, address))


def StopDiscovery(adapter):
    adapter.props[ADAPTER_IFACE]['Discovering'] = False


def patch_device(path):
    dev = mockobject.objects[path]
    dev.AddMethods(DEVICE_IFACE, [('Pair', '', '', Pair)])


def AddAdapter(self, device_name, system_name):
    path = bluez5.AddAdapter(self, device_name, system_name)
    adapter = mockobject.objects[path]
    adapter.AddMethods(ADAPTER_IFACE, [
        ('StartDiscovery', '', '', StartDiscovery),
        ('StopDiscovery', '', '', StopDiscovery),
    ])
    return path


def AddInRange(self, adapter, address, name, pin):
    IN_RANGE.setdefault('/org/bluez/' + adapter, []).append((address, name))
    PINS[device_path(adapter, address)] = pin


def AddPaired(self, adapter, address, name, pin):
    path = bluez5.AddDevice(self, adapter, address, name)
    patch_device(path)
    PINS[path] = pin
    bluez5.PairDevice(self, adapter, address, 5898764)
    return path


def Reset(self):
    PINS.clear()
    IN_RANGE.clear()
    root = mockobject.objects['/']
    for path in sorted(list(mockobject.objects), reverse=True):
        if path.startswith('/org/bluez/'):
            root.RemoveObject(path)
            root.EmitSignal(OBJECT_MANAGER_IFACE, 'InterfacesRemoved', 'oas', [dbus.ObjectPath(path), [DEVICE_IFACE]])
    manager = mockobject.objects['/org/bluez']
    manager.agent_paths = []
    manager.capabilities = {}
    manager.default_agent = None


def load(mock, parameters):
    bluez5.load(mock, parameters)
    mock.AddMethods(MOCK_IFACE, [
        ('AddAdapter', 'ss', 's', AddAdapter),
        ('RemoveAdapter', 's', '', bluez5.RemoveAdapterWithDevices),
        ('AddInRange', 'ssss', '', AddInRange),
        ('AddPaired', 'ssss', 's', AddPaired),
        ('Reset', '', '', Reset),
    ])
