'''Runs a test program against BlueZ mocked on a private system bus.'''

import os
import subprocess
import sys

import dbusmock


def add_analysers():
    '''An adapter, a paired analyser, a phone, and an analyser in range but not paired.'''
    import dbus
    mock = dbus.Interface(dbus.SystemBus().get_object('org.bluez', '/'), 'org.bluez.Mock')
    mock.AddAdapter('hci0', 'kestro')
    mock.AddPaired('hci0', '00:11:22:33:07:00', 'QK52-0700', '52-0700')
    mock.AddPaired('hci0', '00:11:22:33:09:99', 'Phone', '1234')
    mock.AddInRange('hci0', '00:11:22:33:05:67', 'qk52-0567', '52-0567')


def main():
    template = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'bluez_pairing.py')
    dbusmock.DBusTestCase.start_system_bus()
    server = dbusmock.DBusTestCase.spawn_server_template(template, {}, stdout=subprocess.DEVNULL)[0]
    try:
        command = sys.argv[1:]
        if command and command[0] == '--with-analysers':
            command = command[1:]
            add_analysers()
        return subprocess.run(command, env=dict(os.environ), check=False).returncode
    finally:
        server.terminate()
        server.wait()
        dbusmock.DBusTestCase.tearDownClass()


if __name__ == '__main__':
    sys.exit(main())
