<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>ChartPrint</name>
    <message>
        <source>Канал %1</source>
        <translation>Channel %1</translation>
    </message>
    <message>
        <source>Kestro, Графики</source>
        <translation>Kestro, Charts</translation>
    </message>
</context>
<context>
    <name>Kestro</name>
    <message>
        <source>Версия </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>&quot;ALT&quot; + Левая кнопка мыши - Вкл./Откл. авторазметки кривой.   Правая кнопка мыши - исключение кривой.</source>
        <translation>&quot;ALT&quot; + left mouse button - automatic marking of the curve on/off.   Right mouse button - exclude the curve.</translation>
    </message>
    <message>
        <source>-99,99 В : -99,99 мкА</source>
        <translation>-99,99 V : -99,99 µA</translation>
    </message>
    <message>
        <source>Время [с]</source>
        <translation>Time [s]</translation>
    </message>
    <message>
        <source>Потенциал [В]</source>
        <translation>Potential [V]</translation>
    </message>
    <message>
        <source>Ток [мкA]</source>
        <translation>Current [µA]</translation>
    </message>
    <message>
        <source>Канал </source>
        <translation>Channel </translation>
    </message>
    <message>
        <source> (должно быть больше 0): </source>
        <translation> (must be greater than 0): </translation>
    </message>
    <message>
        <source>концентрации этого канала не вычисляются и показаны как 0</source>
        <translation>the concentrations of this channel are not calculated and are shown as 0</translation>
    </message>
    <message>
        <source>концентрация </source>
        <translation>the concentration of </translation>
    </message>
    <message>
        <source> не вычисляется и показана как 0</source>
        <translation> is not calculated and is shown as 0</translation>
    </message>
    <message>
        <source>Предел <byte value="xd"/>повторяемости</source>
        <translation>Repeatability<byte value="xd"/>limit</translation>
    </message>
    <message>
        <source>мг/дм</source>
        <translation>mg/dm</translation>
    </message>
    <message>
        <source>мг/кг</source>
        <translation>mg/kg</translation>
    </message>
    <message>
        <source>Элемент</source>
        <translation>Element</translation>
    </message>
    <message>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Внимание</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Элемент: </source>
        <translation>Element: </translation>
    </message>
    <message>
        <source>
Не выполняется условие повторяемости!
Концентрация рассчитана по медиане.</source>
        <translation>
The repeatability condition is not met!
The concentration is calculated from the median.</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Концентрации определяемых элементов в </source>
        <translation>Concentrations of the elements determined in </translation>
    </message>
    <message>
        <source>( Нет )</source>
        <translation>( None )</translation>
    </message>
    <message>
        <source>в пределах повторяемости</source>
        <translation>within the repeatability limit</translation>
    </message>
    <message>
        <source>условие повторяемости не выполняется, результат по медиане</source>
        <translation>the repeatability condition is not met, result from the median</translation>
    </message>
    <message>
        <source>результат дали меньше двух каналов</source>
        <translation>fewer than two channels gave a result</translation>
    </message>
    <message>
        <source>не проверялась (объект анализа не выбран)</source>
        <translation>not checked (no analysis object chosen)</translation>
    </message>
    <message>
        <source>по формуле железа (по добавке, по токам плато, с учётом фона)</source>
        <translation>by the iron formula (by addition, by plateau currents, with the blank)</translation>
    </message>
    <message>
        <source>по стандарту</source>
        <translation>by standard</translation>
    </message>
    <message>
        <source>по добавке</source>
        <translation>by addition</translation>
    </message>
    <message>
        <source>нет кривых стандарта и добавки</source>
        <translation>no standard or addition curves</translation>
    </message>
    <message>
        <source>по площади под кривой</source>
        <translation>by the area under the curve</translation>
    </message>
    <message>
        <source>по высоте пика</source>
        <translation>by peak height</translation>
    </message>
    <message>
        <source>с учётом фона</source>
        <translation>with the blank subtracted</translation>
    </message>
    <message>
        <source>без учёта фона</source>
        <translation>without the blank</translation>
    </message>
    <message>
        <source>по средним кривым</source>
        <translation>by mean curves</translation>
    </message>
    <message>
        <source>по отдельным кривым</source>
        <translation>by single curves</translation>
    </message>
    <message>
        <source>Расчёт: </source>
        <translation>Calculation: </translation>
    </message>
    <message>
        <source>Объект анализа: </source>
        <translation>Analysis object: </translation>
    </message>
    <message>
        <source>Таблица пределов повторяемости: </source>
        <translation>Table of repeatability limits: </translation>
    </message>
    <message>
        <source>
Канал </source>
        <translation>
Channel </translation>
    </message>
    <message>
        <source> (не учитывается)</source>
        <translation> (not used)</translation>
    </message>
    <message>
        <source> (средняя кривая)
</source>
        <translation> (mean curve)
</translation>
    </message>
    <message>
        <source>
Повторяемость
</source>
        <translation>
Repeatability
</translation>
    </message>
    <message>
        <source>; результат </source>
        <translation>; result </translation>
    </message>
    <message>
        <source>
Поверка (Ck=</source>
        <translation>
Verification (Ck=</translation>
    </message>
    <message>
        <source> % от uc²)
</source>
        <translation> % of uc²)
</translation>
    </message>
    <message>
        <source>
Неопределённость (k = 2) и пределы
</source>
        <translation>
Uncertainty (k = 2) and limits
</translation>
    </message>
    <message>
        <source> (ниже предела количественного определения LOQ)</source>
        <translation> (below the limit of quantification LOQ)</translation>
    </message>
    <message>
        <source> (без неопределённости)</source>
        <translation> (without uncertainty)</translation>
    </message>
    <message>
        <source>нет результата</source>
        <translation>no result</translation>
    </message>
    <message>
        <source>, каналы </source>
        <translation>, channels </translation>
    </message>
    <message>
        <source>    Канал </source>
        <translation>    Channel </translation>
    </message>
    <message>
        <source>без неопределённости</source>
        <translation>without uncertainty</translation>
    </message>
    <message>
        <source> (по фону)</source>
        <translation> (from the blank)</translation>
    </message>
    <message>
        <source> (по шуму базовой линии)</source>
        <translation> (from the baseline noise)</translation>
    </message>
    <message>
        <source>, ниже LOQ</source>
        <translation>, below LOQ</translation>
    </message>
    <message>
        <source>    открываемость: </source>
        <translation>    recovery: </translation>
    </message>
    <message>
        <source> % от </source>
        <translation> % of </translation>
    </message>
    <message>
        <source>, допуск </source>
        <translation>, tolerance </translation>
    </message>
    <message>
        <source>в пределах допуска</source>
        <translation>within tolerance</translation>
    </message>
    <message>
        <source>ВНЕ ДОПУСКА</source>
        <translation>OUT OF TOLERANCE</translation>
    </message>
    <message>
        <source>нет результата для сравнения с </source>
        <translation>no result to compare with </translation>
    </message>
    <message>
        <source>Таблица пределов повторяемости не найдена: </source>
        <translation>Table of repeatability limits not found: </translation>
    </message>
    <message>
        <source>Таблица пределов повторяемости не прочитана: </source>
        <translation>Table of repeatability limits could not be read: </translation>
    </message>
    <message>
        <source> Канал </source>
        <translation> Channel </translation>
    </message>
    <message>
        <source> Объём пробы [мл]</source>
        <translation> Sample volume [ml]</translation>
    </message>
    <message>
        <source> Масса навески [г]</source>
        <translation> Sample mass [g]</translation>
    </message>
    <message>
        <source> V аликвоты [мл]</source>
        <translation> V aliquot [ml]</translation>
    </message>
    <message>
        <source> V минерализата [мл]</source>
        <translation> V digest [ml]</translation>
    </message>
    <message>
        <source>   V стандарта [мл]</source>
        <translation>   V standard [ml]</translation>
    </message>
    <message>
        <source>      C [мг/л] - </source>
        <translation>      C [mg/l] - </translation>
    </message>
    <message>
        <source> V [мл]</source>
        <translation> V [ml]</translation>
    </message>
    <message>
        <source>C [мг/л]</source>
        <translation>C [mg/l]</translation>
    </message>
    <message>
        <source>мг/л</source>
        <translation>mg/l</translation>
    </message>
    <message>
        <source>Конфигурационный файл </source>
        <translation>Configuration file </translation>
    </message>
    <message>
        <source>.cfg не найден! </source>
        <translation>.cfg not found! </translation>
    </message>
    <message>
        <source>Программа может работать неправильно!</source>
        <translation>The program may not work correctly!</translation>
    </message>
    <message>
        <source>Авто</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>СТАНД</source>
        <translation>STAND</translation>
    </message>
    <message>
        <source>ДОБАВКА</source>
        <translation>ADDITION</translation>
    </message>
    <message>
        <source>Щелкните Левой кнопкой мыши для вызова вспомогательного меню</source>
        <translation>Click with the left mouse button for the context menu</translation>
    </message>
    <message>
        <source>ФОН</source>
        <translation>BLANK</translation>
    </message>
    <message>
        <source>СТАНДАРТ</source>
        <translation>STANDARD</translation>
    </message>
    <message>
        <source>ПРОБА</source>
        <translation>SAMPLE</translation>
    </message>
    <message>
        <source>ПРОБА С ДОБАВКОЙ</source>
        <translation>SAMPLE WITH ADDITION</translation>
    </message>
    <message>
        <source> Нет ответа от прибора </source>
        <translation> No answer from the instrument </translation>
    </message>
    <message>
        <source>Нет ответа от прибора</source>
        <translation>No answer from the instrument</translation>
    </message>
    <message>
        <source>Прибор </source>
        <translation>Instrument </translation>
    </message>
    <message>
        <source> не найден среди сопряжённых устройств</source>
        <translation> not found among the paired devices</translation>
    </message>
    <message>
        <source>Сообщение</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>К прибору невозможно подключиться.<byte value="xd"/>
</source>
        <translation>Cannot connect to the instrument.<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Прибор не найден.<byte value="xd"/>
Возможно он выключен, либо нет связи с прибором.</source>
        <translation>Instrument not found.<byte value="xd"/>
It may be switched off, or there is no connection to it.</translation>
    </message>
    <message>
        <source>Идёт подключение к устройству </source>
        <translation>Connecting to the device </translation>
    </message>
    <message>
        <source>Идёт обновления списка устройств
<byte value="xd"/>Время обновления - 1 мин.</source>
        <translation>Updating the list of devices
<byte value="xd"/>The update takes 1 min.</translation>
    </message>
    <message>
        <source>Идёт добавление устройства</source>
        <translation>Adding the device</translation>
    </message>
    <message>
        <source>Идёт удаление устройства</source>
        <translation>Removing the device</translation>
    </message>
    <message>
        <source>Bluetooth адаптер не найден</source>
        <translation>Bluetooth adapter not found</translation>
    </message>
    <message>
        <source>Подключение...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <source>Подключено</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Прибор не в списке</source>
        <translation>Instrument not in the list</translation>
    </message>
    <message>
        <source>Подключиться</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Разъединиться</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Развёртка </source>
        <translation>Sweep </translation>
    </message>
    <message>
        <source>неизвестный вид развёртки </source>
        <translation>unknown sweep type </translation>
    </message>
    <message>
        <source>время интегрирования равно 0</source>
        <translation>the integration time is 0</translation>
    </message>
    <message>
        <source>частота равна 0</source>
        <translation>the frequency is 0</translation>
    </message>
    <message>
        <source>начальный и конечный потенциалы дают 0 точек</source>
        <translation>the initial and final potentials give 0 points</translation>
    </message>
    <message>
        <source>скорость развёртки равна 0</source>
        <translation>the scan rate is 0</translation>
    </message>
    <message>
        <source>Во время эксперимента, данные о приборе не доступны.</source>
        <translation>During an experiment the instrument data are not available.</translation>
    </message>
    <message>
        <source>В</source>
        <translation>V</translation>
    </message>
    <message>
        <source>мкА</source>
        <translation>µA</translation>
    </message>
    <message>
        <source>нА</source>
        <translation>nA</translation>
    </message>
    <message>
        <source>Ток =</source>
        <translation>Current =</translation>
    </message>
    <message>
        <source>[мА]</source>
        <translation>[mA]</translation>
    </message>
    <message>
        <source>Осталось =</source>
        <translation>Remaining =</translation>
    </message>
    <message>
        <source>Подготовка закончена</source>
        <translation>Preparation finished</translation>
    </message>
    <message>
        <source>Подготовка прервана
<byte value="xd"/>через </source>
        <translation>Preparation interrupted
<byte value="xd"/>after </translation>
    </message>
    <message>
        <source> с</source>
        <translation> s</translation>
    </message>
    <message>
        <source> В</source>
        <translation> V</translation>
    </message>
    <message>
        <source>Архив повреждён: </source>
        <translation>The archive is damaged: </translation>
    </message>
    <message>
        <source>В архиве нет файла данных &quot;Data1.dat&quot;</source>
        <translation>The archive has no data file &quot;Data1.dat&quot;</translation>
    </message>
    <message>
        <source>Неизвестный формат файла архива!</source>
        <translation>Unknown archive file format!</translation>
    </message>
    <message>
        <source>Канал A</source>
        <translation>Channel A</translation>
    </message>
    <message>
        <source>Канал B</source>
        <translation>Channel B</translation>
    </message>
    <message>
        <source>Канал C</source>
        <translation>Channel C</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Протокол анализа от </source>
        <translation>Analysis protocol of </translation>
    </message>
    <message>
        <source>Попытка инициализации параметров с позицией окна по умолчанию  с установленным элементом [default]. Параметры по умолчанию могут содержать только установленные элементы -[size, location, state]. </source>
        <translation>Attempt to initialise the parameters of the default window position with the element [default] set. The default parameters may only hold the elements -[size, location, state]. </translation>
    </message>
    <message>
        <source>Попытка сохранения размеров дочернего окна для не-MDI окна родителя.</source>
        <translation>Attempt to save the size of a child window for a non-MDI parent window.</translation>
    </message>
    <message>
        <source>Попытка восстановления размеров дочернего окна для не-MDI окна родителя.</source>
        <translation>Attempt to restore the size of a child window for a non-MDI parent window.</translation>
    </message>
    <message>
        <source>Дата поверки: </source>
        <translation>Verification date: </translation>
    </message>
    <message>
        <source>
Прибор №: </source>
        <translation>
Instrument No.: </translation>
    </message>
    <message>
        <source>
Поверитель: </source>
        <translation>
Verifier: </translation>
    </message>
    <message>
        <source>
ГСО: </source>
        <translation>
CRM: </translation>
    </message>
    <message>
        <source>
АС-1: </source>
        <translation>
CS-1: </translation>
    </message>
    <message>
        <source>
АС-2: </source>
        <translation>
CS-2: </translation>
    </message>
    <message>
        <source>
АС-3: </source>
        <translation>
CS-3: </translation>
    </message>
    <message>
        <source>
Температура, гр. С: </source>
        <translation>
Temperature, °C: </translation>
    </message>
    <message>
        <source>
Отн. влажность, %: </source>
        <translation>
Rel. humidity, %: </translation>
    </message>
    <message>
        <source>
Атм. дав., мм.рт.ст.: </source>
        <translation>
Atm. pressure, mmHg: </translation>
    </message>
    <message>
        <source>
Точка </source>
        <translation>
Point </translation>
    </message>
    <message>
        <source>
Результаты поверки </source>
        <translation>
Verification results </translation>
    </message>
    <message>
        <source>удовлетворительны</source>
        <translation>satisfactory</translation>
    </message>
    <message>
        <source>неудовлетворительны</source>
        <translation>unsatisfactory</translation>
    </message>
</context>
<context>
    <name>MainActions</name>
    <message>
        <source>Текущая методика</source>
        <translation>Current method</translation>
    </message>
    <message>
        <source>Загрузить методику</source>
        <translation>Load method</translation>
    </message>
    <message>
        <source>Сохранить методику</source>
        <translation>Save method</translation>
    </message>
    <message>
        <source>Редактирование методики поверки</source>
        <translation>Edit verification method</translation>
    </message>
    <message>
        <source>Мастер поверки</source>
        <translation>Verification wizard</translation>
    </message>
    <message>
        <source>Подготовка электрода</source>
        <translation>Electrode preparation</translation>
    </message>
    <message>
        <source>Отмывка ячеек</source>
        <translation>Cell washing</translation>
    </message>
    <message>
        <source>Регистрация фона</source>
        <translation>Record blank</translation>
    </message>
    <message>
        <source>Регистрация стандарта</source>
        <translation>Record standard</translation>
    </message>
    <message>
        <source>Регистрация пробы</source>
        <translation>Record sample</translation>
    </message>
    <message>
        <source>Регистрация добавки</source>
        <translation>Record addition</translation>
    </message>
    <message>
        <source>Параметры пробы</source>
        <translation>Sample parameters</translation>
    </message>
    <message>
        <source>Параметры добавки</source>
        <translation>Addition parameters</translation>
    </message>
    <message>
        <source>Параметры стандарта</source>
        <translation>Standard parameters</translation>
    </message>
    <message>
        <source>Остаточный ток</source>
        <translation>Residual current</translation>
    </message>
    <message>
        <source>Разнос кривых</source>
        <translation>Spread curves</translation>
    </message>
    <message>
        <source>Таблицы данных</source>
        <translation>Data tables</translation>
    </message>
    <message>
        <source>Фон как Проба</source>
        <translation>Blank as sample</translation>
    </message>
    <message>
        <source>Копирование маркеров</source>
        <translation>Copy markers</translation>
    </message>
    <message>
        <source>Мягкая линия остаточного тока</source>
        <translation>Soft residual-current line</translation>
    </message>
    <message>
        <source>Исходные</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Средняя</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Скрыть</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>Скопировать исходные в буфер</source>
        <translation>Copy originals to clipboard</translation>
    </message>
    <message>
        <source>Все привести к исходным</source>
        <translation>Reset all to originals</translation>
    </message>
    <message>
        <source>Все усреднить</source>
        <translation>Average all</translation>
    </message>
    <message>
        <source>Автоисключение</source>
        <translation>Auto-exclusion</translation>
    </message>
    <message>
        <source>Скопировать  в буфер</source>
        <translation>Copy to clipboard</translation>
    </message>
    <message>
        <source>Сформировать файл данных</source>
        <translation>Write data files</translation>
    </message>
    <message>
        <source>Удалить данные измерения</source>
        <translation>Delete measurement data</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Вернуть</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Открыть поверку</source>
        <translation>Open verification</translation>
    </message>
    <message>
        <source>Расчёт концентрации</source>
        <translation>Concentration calculation</translation>
    </message>
    <message>
        <source>Протокол</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Контрольная карта</source>
        <translation>Control chart</translation>
    </message>
    <message>
        <source>Упорядочить каналы</source>
        <translation>Arrange channels</translation>
    </message>
    <message>
        <source>Канал А</source>
        <translation>Channel A</translation>
    </message>
    <message>
        <source>Канал B</source>
        <translation>Channel B</translation>
    </message>
    <message>
        <source>Канал С</source>
        <translation>Channel C</translation>
    </message>
    <message>
        <source>Панель приборов</source>
        <translation>Instrument panel</translation>
    </message>
    <message>
        <source>Цвета кривых</source>
        <translation>Curve colours</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Руководство пользователя</source>
        <translation>User manual</translation>
    </message>
    <message>
        <source>О приборе</source>
        <translation>About the instrument</translation>
    </message>
    <message>
        <source>Проверить новую версию</source>
        <translation>Check for a new version</translation>
    </message>
    <message>
        <source>Вкл/выкл служебный отчёт</source>
        <translation>Service log on/off</translation>
    </message>
    <message>
        <source>Служебный запуск</source>
        <translation>Service run</translation>
    </message>
    <message>
        <source>Отключить визуализацию</source>
        <translation>Turn off live plotting</translation>
    </message>
    <message>
        <source>Поднять</source>
        <translation>Raise</translation>
    </message>
    <message>
        <source>Опустить</source>
        <translation>Lower</translation>
    </message>
</context>
<context>
    <name>QtPrompts</name>
    <message>
        <source>Файл &quot;%1&quot; уже существует.
Заменить его?</source>
        <translation>The file &quot;%1&quot; already exists.
Replace it?</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Повтор</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>SweepLimits</name>
    <message>
        <source>Постоянно-токовая</source>
        <translation>Direct current</translation>
    </message>
    <message>
        <source>Ступенчатая</source>
        <translation>Staircase</translation>
    </message>
    <message>
        <source>Дифференциально-импульсная</source>
        <translation>Differential pulse</translation>
    </message>
    <message>
        <source>Квадратно-волновая</source>
        <translation>Square wave</translation>
    </message>
    <message>
        <source>Хроноамперометрия</source>
        <translation>Chronoamperometry</translation>
    </message>
    <message>
        <source>Начало развертки Es [V]</source>
        <translation>Sweep start Es [V]</translation>
    </message>
    <message>
        <source>Конец развертки Ee [V]</source>
        <translation>Sweep end Ee [V]</translation>
    </message>
    <message>
        <source>Скорость W [mV/s]</source>
        <translation>Scan rate W [mV/s]</translation>
    </message>
    <message>
        <source>Шаг развертки dE [мВ]</source>
        <translation>Sweep step dE [mV]</translation>
    </message>
    <message>
        <source>Задержка измерения [мс]</source>
        <translation>Measuring delay [ms]</translation>
    </message>
    <message>
        <source>Ширина импульса Tp [ms]</source>
        <translation>Pulse width Tp [ms]</translation>
    </message>
    <message>
        <source>Амплитуда импульса Ep [mV]</source>
        <translation>Pulse amplitude Ep [mV]</translation>
    </message>
    <message>
        <source>Частота F [Гц]</source>
        <translation>Frequency F [Hz]</translation>
    </message>
    <message>
        <source>Потенциал развертки E [V]</source>
        <translation>Sweep potential E [V]</translation>
    </message>
    <message>
        <source>Время развертки T [sec]</source>
        <translation>Sweep time T [sec]</translation>
    </message>
    <message>
        <source>Интегрирование [мс]</source>
        <translation>Integration [ms]</translation>
    </message>
    <message>
        <source>Вид развертки</source>
        <translation>Sweep type</translation>
    </message>
    <message>
        <source>Потенциал должен быть в диапазоне от -3.0 до 3.0 [В]</source>
        <translation>The potential must be in the range from -3.0 to 3.0 [V]</translation>
    </message>
    <message>
        <source>Начало и конец развертки должны различаться</source>
        <translation>The sweep start and end must differ</translation>
    </message>
    <message>
        <source>Значение «%1» должно быть в диапазоне от %2 до %3</source>
        <translation>The value &quot;%1&quot; must be in the range from %2 to %3</translation>
    </message>
    <message>
        <source>Для таких значений потенциалов начала и конца развертки,
<byte value="xd"/>а, также, времени интегрирования, скорость развертки
<byte value="xd"/>должна  быть в диапазоне от %1 до %2 мВ/с</source>
        <translation>For these sweep start and end potentials,
<byte value="xd"/>and this integration time, the scan rate
<byte value="xd"/>must be in the range from %1 to %2 mV/s</translation>
    </message>
    <message>
        <source>Для таких значений параметров развертки, а,
<byte value="xd"/>также, времени интегрирования, скорость развертки
<byte value="xd"/>должна  быть в диапазоне от %1 до %2 мВ/с</source>
        <translation>For these sweep parameters and
<byte value="xd"/>this integration time, the scan rate
<byte value="xd"/>must be in the range from %1 to %2 mV/s</translation>
    </message>
    <message>
        <source>Ширина импульса должна быть больше времени интегрирования</source>
        <translation>The pulse width must be greater than the integration time</translation>
    </message>
    <message>
        <source>Ширина импульса ( 500 / F ) должна бать больше времени интегрирования</source>
        <translation>The pulse width ( 500 / F ) must be greater than the integration time</translation>
    </message>
    <message>
        <source>Частота F должна быть целым числом от 1 до 75 Гц</source>
        <translation>The frequency F must be a whole number from 1 to 75 Hz</translation>
    </message>
    <message>
        <source>Частота не должна превышать 75 Гц</source>
        <translation>The frequency must not exceed 75 Hz</translation>
    </message>
</context>
<context>
    <name>TTrassDlg</name>
    <message>
        <source>Прибор не может выполнить эту развертку:
%1</source>
        <translation>The instrument cannot perform this sweep:
%1</translation>
    </message>
    <message>
        <source>Неверное численное значение !</source>
        <translation>Invalid numeric value !</translation>
    </message>
</context>
<context>
    <name>Update</name>
    <message>
        <source>Не удалось заменить файлы:</source>
        <translation>Could not replace the files:</translation>
    </message>
    <message>
        <source>На сервере нет описания версии update.manifest: обновление без подписанной версии не принимается (опубликуйте его командой Update --publish)</source>
        <translation>The server has no version description update.manifest: an update without a signed version is not accepted (publish it with Update --publish)</translation>
    </message>
    <message>
        <source>Описание версии update.manifest не подписано (нет update.manifest.sig): обновление не принято</source>
        <translation>The version description update.manifest is not signed (no update.manifest.sig): update not accepted</translation>
    </message>
    <message>
        <source>Список изменений update.txt не совпадает с подписанным описанием версии: обновление не принято</source>
        <translation>The change list update.txt does not match the signed version description: update not accepted</translation>
    </message>
    <message>
        <source>update.txt объявляет версию %1, а подписана версия %2: обновление не принято</source>
        <translation>update.txt announces version %1 but version %2 is signed: update not accepted</translation>
    </message>
    <message>
        <source>Пакет update.zip не совпадает с подписанным описанием версии: пакет не принят</source>
        <translation>The package update.zip does not match the signed version description: package not accepted</translation>
    </message>
    <message>
        <source>%1: сервер не включил TLS, а Update.config требует TLS для этого сервера: сервер пропущен</source>
        <translation>%1: the server did not switch to TLS, but Update.config requires TLS for this server: server skipped</translation>
    </message>
    <message>
        <source>Описание версии update.manifest не читается: %1</source>
        <translation>The version description update.manifest cannot be read: %1</translation>
    </message>
    <message>
        <source>файл пуст</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>файл больше %1 байт</source>
        <translation>the file is larger than %1 bytes</translation>
    </message>
    <message>
        <source>в файле есть байты, которых не бывает в тексте ASCII</source>
        <translation>the file holds bytes that do not occur in ASCII text</translation>
    </message>
    <message>
        <source>первая строка должна быть «%1»</source>
        <translation>the first line must be &quot;%1&quot;</translation>
    </message>
    <message>
        <source>строка %1 не вида ключ=значение</source>
        <translation>line %1 is not of the form key=value</translation>
    </message>
    <message>
        <source>строка %1: ключ «%2» уже был</source>
        <translation>line %1: key &quot;%2&quot; was already given</translation>
    </message>
    <message>
        <source>нет ключа «%1»</source>
        <translation>key &quot;%1&quot; is missing</translation>
    </message>
    <message>
        <source>версия «%1» не число</source>
        <translation>version &quot;%1&quot; is not a number</translation>
    </message>
    <message>
        <source>размер пакета «%1» не число от 1 до %2</source>
        <translation>package size &quot;%1&quot; is not a number from 1 to %2</translation>
    </message>
    <message>
        <source>значение «%1» не SHA-256 (64 шестнадцатеричные цифры строчными буквами)</source>
        <translation>value &quot;%1&quot; is not a SHA-256 (64 lower-case hexadecimal digits)</translation>
    </message>
    <message>
        <source>Обновление не установлено: программа осталась прежней версии.</source>
        <translation>The update was not installed: the program keeps its previous version.</translation>
    </message>
    <message>
        <source>Установка будет повторена при следующем выходе из программы.</source>
        <translation>The installation will be tried again the next time the program exits.</translation>
    </message>
    <message>
        <source>на месте файла папка</source>
        <translation>a folder stands where the file should be</translation>
    </message>
    <message>
        <source>Update.config, строка %1: после сервера допускается только слово tls, а не «%2»: сервер пропущен</source>
        <translation>Update.config, line %1: only the word tls may follow the server, not &quot;%2&quot;: server skipped</translation>
    </message>
    <message>
        <source>Update: неизвестный параметр «%1»</source>
        <translation>Update: unknown parameter &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Update: параметр «%1» пишется первым</source>
        <translation>Update: the parameter &quot;%1&quot; must come first</translation>
    </message>
    <message>
        <source>Update: после «%1» нужна папка</source>
        <translation>Update: &quot;%1&quot; must be followed by a folder</translation>
    </message>
    <message>
        <source>Запуск:</source>
        <translation>Usage:</translation>
    </message>
    <message>
        <source>Запуск: Update --publish ПАПКА КЛЮЧ.pem</source>
        <translation>Usage: Update --publish FOLDER KEY.pem</translation>
    </message>
    <message>
        <source>%1 не читается: %2</source>
        <translation>%1 cannot be read: %2</translation>
    </message>
    <message>
        <source>в update.txt нет ни одной строки version=…: нечего публиковать</source>
        <translation>update.txt has no line version=…: nothing to publish</translation>
    </message>
    <message>
        <source>update.zip не будет принят программой обновления: %1</source>
        <translation>update.zip would not be accepted by the updater: %1</translation>
    </message>
    <message>
        <source>Подписана версия %1: update.zip (%2 байт), update.txt</source>
        <translation>Signed version %1: update.zip (%2 bytes), update.txt</translation>
    </message>
    <message>
        <source>Записаны %1 и %2</source>
        <translation>Written: %1 and %2</translation>
    </message>
    <message>
        <source>Выложите в папку сервера в двоичном режиме: update.txt, update.zip, update.manifest, update.manifest.sig</source>
        <translation>Upload to the server folder in binary mode: update.txt, update.zip, update.manifest, update.manifest.sig</translation>
    </message>
    <message>
        <source>Update.config, строка %1: %2</source>
        <translation>Update.config, line %1: %2</translation>
    </message>
    <message>
        <source>Update.config, строка %1: дата последней проверки не читается</source>
        <translation>Update.config, line %1: the date of the last check cannot be read</translation>
    </message>
    <message>
        <source>Update.config больше %1 байт и не читается</source>
        <translation>Update.config is larger than %1 bytes and is not read</translation>
    </message>
    <message>
        <source>Обновление</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Подождите...<byte value="xd"/>
</source>
        <translation>Please wait...<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Процесс обновления уже запущен</source>
        <translation>The update is already running</translation>
    </message>
    <message>
        <source>Соединение с Интернет отсутствует</source>
        <translation>No Internet connection</translation>
    </message>
    <message>
        <source>Невозможно соединится с сервером...</source>
        <translation>Cannot connect to the server...</translation>
    </message>
    <message>
        <source>Проверка новой версии...</source>
        <translation>Checking for a new version...</translation>
    </message>
    <message>
        <source>Найдена новая версия.
<byte value="xd"/>Идёт копирование файлов.
<byte value="xd"/>Пожайлуйста подождите...</source>
        <translation>A new version was found.
<byte value="xd"/>Copying the files.
<byte value="xd"/>Please wait...</translation>
    </message>
    <message>
        <source>Приложение обновлено
<byte value="xd"/>Новая версия </source>
        <translation>The application has been updated
<byte value="xd"/>New version </translation>
    </message>
    <message>
        <source>Новой версии приложения не найдено...</source>
        <translation>No new version of the application found...</translation>
    </message>
    <message>
        <source>Ок</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Обновление приложения </source>
        <translation>Update of the application </translation>
    </message>
    <message>
        <source>Загружена новая версия программы.</source>
        <translation>A new version of the program has been downloaded.</translation>
    </message>
    <message>
        <source>Список изменений</source>
        <translation>List of changes</translation>
    </message>
    <message>
        <source>Что бы обновления вступили в силу, необходимо перезапустить приложение</source>
        <translation>Restart the application for the update to take effect</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Версия: </source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>Подождите</source>
        <translation>Please wait</translation>
    </message>
    <message>
        <source>Идёт обновление приложения</source>
        <translation>Updating the application</translation>
    </message>
    <message>
        <source>Приложение обновлено</source>
        <translation>The application has been updated</translation>
    </message>
    <message>
        <source>Запустите приложение заново</source>
        <translation>Start the application again</translation>
    </message>
    <message>
        <source>Не найден файл настроек Update.config</source>
        <translation>The settings file Update.config was not found</translation>
    </message>
    <message>
        <source>В Update.config не указан ни один сервер</source>
        <translation>Update.config names no server</translation>
    </message>
    <message>
        <source>В Update.config не указан открытый ключ проверки пакета (publickey)</source>
        <translation>Update.config names no public key to check the package (publickey)</translation>
    </message>
    <message>
        <source>Подпись пакета обновления неверна: пакет не принят</source>
        <translation>The signature of the update package is wrong: package not accepted</translation>
    </message>
    <message>
        <source>Папка программы %1 закрыта для записи: программу обновляет тот, кто её установил (пакет Debian обновляется через apt)</source>
        <translation>The program folder %1 cannot be written: the program is updated by whoever installed it (the Debian package is updated through apt)</translation>
    </message>
</context>
<context>
    <name>VerificationBundle</name>
    <message>
        <source>Файл поверки не читается.</source>
        <translation>The verification file cannot be read.</translation>
    </message>
    <message>
        <source>Файл слишком велик для файла поверки.</source>
        <translation>The file is too large for a verification file.</translation>
    </message>
    <message>
        <source>Файл не является файлом поверки.</source>
        <translation>The file is not a verification file.</translation>
    </message>
    <message>
        <source>Файл поверки отклонён: файл &quot;%1&quot; в нём указывает за пределы рабочей папки.</source>
        <translation>Verification file refused: the file &quot;%1&quot; in it points outside the working folder.</translation>
    </message>
    <message>
        <source>Файл поверки повреждён: файл &quot;%1&quot; в нём не распаковывается.</source>
        <translation>The verification file is damaged: the file &quot;%1&quot; in it cannot be unpacked.</translation>
    </message>
    <message>
        <source>Файл поверки пуст.</source>
        <translation>The verification file is empty.</translation>
    </message>
    <message>
        <source>Файл поверки отклонён: файл &quot;%1&quot; в нём слишком велик для файла поверки.</source>
        <translation>The verification file is refused: the file &quot;%1&quot; in it is too large for a verification file.</translation>
    </message>
    <message>
        <source>Файл поверки отклонён: в нём слишком много файлов.</source>
        <translation>The verification file is refused: it holds too many files.</translation>
    </message>
</context>
<context>
    <name>VerificationConditions</name>
    <message>
        <source>Температура, гр. С</source>
        <translation>Temperature, °C</translation>
    </message>
    <message>
        <source>Неверная температура.<byte value="xd"/>
Должна быть в диапазоне 15-25 град.</source>
        <translation>Invalid temperature.<byte value="xd"/>
It must be in the range 15-25 °C.</translation>
    </message>
    <message>
        <source>Атм. дав., мм.рт.ст.</source>
        <translation>Atm. pressure, mmHg</translation>
    </message>
    <message>
        <source>Неверное давление.<byte value="xd"/>
Должно быть в диапазоне 630-800 мм.р.ст.</source>
        <translation>Invalid pressure.<byte value="xd"/>
It must be in the range 630-800 mmHg.</translation>
    </message>
    <message>
        <source>Отн. влажность, %</source>
        <translation>Rel. humidity, %</translation>
    </message>
    <message>
        <source>Неверная влажность.<byte value="xd"/>
Должна быть в диапазоне 30-80 %</source>
        <translation>Invalid humidity.<byte value="xd"/>
It must be in the range 30-80 %</translation>
    </message>
    <message>
        <source>АС-1</source>
        <translation>CS-1</translation>
    </message>
    <message>
        <source>Неверная дата.<byte value="xd"/>
Срок хранения АС-1 не должен превышать 30 дней.</source>
        <translation>Invalid date.<byte value="xd"/>
CS-1 must not be stored longer than 30 days.</translation>
    </message>
    <message>
        <source>АС-2</source>
        <translation>CS-2</translation>
    </message>
    <message>
        <source>Неверная дата.<byte value="xd"/>
Срок хранения АС-2 не должен превышать 14 дней.</source>
        <translation>Invalid date.<byte value="xd"/>
CS-2 must not be stored longer than 14 days.</translation>
    </message>
    <message>
        <source>АС-3</source>
        <translation>CS-3</translation>
    </message>
    <message>
        <source>Неверная дата.<byte value="xd"/>
Срок хранения АС-3 не должен превышать 1 день.</source>
        <translation>Invalid date.<byte value="xd"/>
CS-3 must not be stored longer than 1 day.</translation>
    </message>
    <message>
        <source>ГСО</source>
        <translation>CRM</translation>
    </message>
    <message>
        <source>Неверная дата.<byte value="xd"/>
Срок хранения ГСО не должен превышать 3 лет (запечатаная ампула).</source>
        <translation>Invalid date.<byte value="xd"/>
The CRM must not be stored longer than 3 years (sealed ampoule).</translation>
    </message>
</context>
<context>
    <name>WorkingFiles</name>
    <message>
        <source>Файл %1 не найден.</source>
        <translation>File %1 not found.</translation>
    </message>
    <message>
        <source>%1 не является обычным файлом.</source>
        <translation>%1 is not a regular file.</translation>
    </message>
    <message>
        <source>Файл %1 слишком велик для файла поверки.</source>
        <translation>File %1 is too large for a verification file.</translation>
    </message>
    <message>
        <source>Файл %1 не является текстовым.</source>
        <translation>File %1 is not a text file.</translation>
    </message>
    <message>
        <source>Файл %1 пуст.</source>
        <translation>File %1 is empty.</translation>
    </message>
    <message>
        <source>Файл %1 обрезан: в нём меньше 13 строк.</source>
        <translation>File %1 is truncated: it has fewer than 13 lines.</translation>
    </message>
    <message>
        <source>В файле %1 нет итога &quot;Результат=уд.&quot; или &quot;Результат=неуд.&quot;.</source>
        <translation>File %1 has no verdict &quot;Результат=уд.&quot; or &quot;Результат=неуд.&quot;.</translation>
    </message>
</context>
<context>
    <name>kestro</name>
    <message>
        <source>Методика анализа: </source>
        <translation>Analysis method: </translation>
    </message>
    <message>
        <source>Объект анализа: </source>
        <translation>Object of analysis: </translation>
    </message>
    <message>
        <source>Файл архива: </source>
        <translation>Archive file: </translation>
    </message>
    <message>
        <source>Дата печати: </source>
        <translation>Print date: </translation>
    </message>
</context>
<context>
    <name>kestro::ArchiveCommands</name>
    <message>
        <source>Сообщение</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Сохранить эксперимент в архив</source>
        <translation>Save the experiment to an archive</translation>
    </message>
    <message>
        <source> Идет сохранение в архив...</source>
        <translation> Saving to the archive...</translation>
    </message>
    <message>
        <source> Идет загрузка из архива...</source>
        <translation> Loading from the archive...</translation>
    </message>
    <message>
        <source>Открыть архив эксперимента</source>
        <translation>Open experiment archive</translation>
    </message>
    <message>
        <source>Нет данных для сохранения.<byte value="xd"/>
Проведите серию измерений,<byte value="xd"/>
либо откройте архив измерений.</source>
        <translation>No data to save.<byte value="xd"/>
Run a series of measurements<byte value="xd"/>
or open a measurement archive.</translation>
    </message>
    <message>
        <source>Введите комментарий к архиву.<byte value="xd"/>
Для сохранения архива без комментария, выберите пункт &quot;Сохранить архив&quot; ещё раз.</source>
        <translation>Enter a comment for the archive.<byte value="xd"/>
To save the archive without a comment, choose &quot;Save archive&quot; once more.</translation>
    </message>
    <message>
        <source>Файлы данных (*.dat);;Все файлы (*.*)</source>
        <translation>Data files (*.dat);;All files (*.*)</translation>
    </message>
</context>
<context>
    <name>kestro::CalcController</name>
    <message>
        <source>Сообщение</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Нет данных для расчёта.
Проведите серию измерений,
либо откройте архив измерений.

Рассчитать концентрацию можно
как минимум сняв кривые пробы
и добавки, либо пробы и стандарта.</source>
        <translation>No data to calculate.
Run a series of measurements
or open a measurement archive.

A concentration needs at least
the curves of the sample and the addition,
or of the sample and the standard.</translation>
    </message>
</context>
<context>
    <name>kestro::CommLogPanel</name>
    <message>
        <source>Служебный отчёт</source>
        <translation>Service log</translation>
    </message>
</context>
<context>
    <name>kestro::ConditionsPanel</name>
    <message>
        <source>Условия эксперимента</source>
        <translation>Experiment conditions</translation>
    </message>
    <message>
        <source>Комментарий</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Температура, гр. С</source>
        <translation>Temperature, °C</translation>
    </message>
    <message>
        <source>Атм. давление, м.р.с.</source>
        <translation>Atm. pressure, mmHg</translation>
    </message>
    <message>
        <source>Отн. влажность, %</source>
        <translation>Rel. humidity, %</translation>
    </message>
</context>
<context>
    <name>kestro::ConnectionController</name>
    <message>
        <source>Приборы</source>
        <translation>Instruments</translation>
    </message>
</context>
<context>
    <name>kestro::ControlChartPlot</name>
    <message>
        <source>Номер результата</source>
        <translation>Result number</translation>
    </message>
    <message>
        <source>Контрольная карта</source>
        <translation>Control chart</translation>
    </message>
    <message>
        <source>Контрольная карта: %1, %2</source>
        <translation>Control chart: %1, %2</translation>
    </message>
    <message>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Результат, %1</source>
        <translation>Result, %1</translation>
    </message>
    <message>
        <source>Результаты</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Нарушение правил Вестгарда</source>
        <translation>Westgard rule violation</translation>
    </message>
    <message>
        <source>x̄ = %1</source>
        <translation>x̄ = %1</translation>
    </message>
    <message>
        <source>В журнале нет результатов этого элемента и объекта</source>
        <translation>The journal has no results for this element and object</translation>
    </message>
    <message>
        <source>Для контрольных границ нужны хотя бы два разных результата</source>
        <translation>Control limits need at least two different results</translation>
    </message>
</context>
<context>
    <name>kestro::ControlChartWindow</name>
    <message>
        <source>Контрольная карта</source>
        <translation>Control chart</translation>
    </message>
    <message>
        <source>Элемент и объект:</source>
        <translation>Element and object:</translation>
    </message>
    <message>
        <source>Обновить</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Сохранить…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>В журнале результатов ещё нет принятых результатов.</source>
        <translation>The results journal holds no accepted results yet.</translation>
    </message>
    <message>
        <source>Результатов: %1; среднее %2, s %3 (по первым %4); нарушений правил Вестгарда: %5</source>
        <translation>Results: %1; mean %2, s %3 (from the first %4); Westgard rule violations: %5</translation>
    </message>
    <message>
        <source>Результатов: %1; для контрольных границ нужны хотя бы два разных результата</source>
        <translation>Results: %1; control limits need at least two different results</translation>
    </message>
    <message>
        <source>Сохранить контрольную карту</source>
        <translation>Save control chart</translation>
    </message>
    <message>
        <source>Рисунок PNG (*.png);;Документ PDF (*.pdf)</source>
        <translation>PNG image (*.png);;PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1</source>
        <translation>Could not write the file %1</translation>
    </message>
    <message>
        <source>Сохранено: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>Контрольная карта %1.png</source>
        <translation>Control chart %1.png</translation>
    </message>
</context>
<context>
    <name>kestro::DeviceConnector</name>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Устройство не может быть добавлено</source>
        <translation>The device cannot be added</translation>
    </message>
    <message>
        <source>Сообщение</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Ошибка удаления устройства</source>
        <translation>Error removing the device</translation>
    </message>
</context>
<context>
    <name>kestro::MainForm</name>
    <message>
        <source>Отладка</source>
        <translation>Debug</translation>
    </message>
    <message>
        <source>Подключение</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Менеджер приборов</source>
        <translation>Instrument manager</translation>
    </message>
    <message>
        <source>&amp;Методика</source>
        <translation>&amp;Method</translation>
    </message>
    <message>
        <source>Электроды</source>
        <translation>Electrodes</translation>
    </message>
    <message>
        <source>&amp;Регистрация</source>
        <translation>&amp;Measurement</translation>
    </message>
    <message>
        <source>Фон</source>
        <translation>Blank</translation>
    </message>
    <message>
        <source>Проба</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>Добавка</source>
        <translation>Addition</translation>
    </message>
    <message>
        <source>Стандарт</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>View</translation>
    </message>
    <message>
        <source>О&amp;бработка</source>
        <translation>&amp;Processing</translation>
    </message>
    <message>
        <source>&amp;Результаты</source>
        <translation>&amp;Results</translation>
    </message>
    <message>
        <source>&amp;Архив</source>
        <translation>&amp;Archive</translation>
    </message>
    <message>
        <source>&amp;Каналы</source>
        <translation>&amp;Channels</translation>
    </message>
    <message>
        <source>&amp;Помощь</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Инструменты</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Методика</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>Текущая</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>Загрузить</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Подготовка</source>
        <translation>Preparation</translation>
    </message>
    <message>
        <source>Отмывка</source>
        <translation>Washing</translation>
    </message>
    <message>
        <source>Регистрация</source>
        <translation>Measurement</translation>
    </message>
    <message>
        <source>Фон </source>
        <translation>Blank </translation>
    </message>
    <message>
        <source>Результаты</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Расчёт</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Остат. ток</source>
        <translation>Resid. current</translation>
    </message>
    <message>
        <source>Архив</source>
        <translation>Archive</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Вернуть</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Головка</source>
        <translation>Head</translation>
    </message>
    <message>
        <source>Поднять</source>
        <translation>Raise</translation>
    </message>
    <message>
        <source>Опустить</source>
        <translation>Lower</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>&lt;br&gt;Сайт предприятия: &lt;a href=&quot;%1&quot;&gt;%1&lt;/a&gt;</source>
        <translation>&lt;br&gt;Company website: &lt;a href=&quot;%1&quot;&gt;%1&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Не найден файл руководства пользователя:
%1</source>
        <translation>The user manual was not found:
%1</translation>
    </message>
    <message>
        <source>Вопрос</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Параметры методики  &apos;%1&apos;  были изменены!
<byte value="xd"/>Сохранить изменения?</source>
        <translation>The parameters of the method  &apos;%1&apos;  were changed!
<byte value="xd"/>Save the changes?</translation>
    </message>
    <message>
        <source>&lt;b&gt;Сделать фоном&lt;/b&gt; кривую пробы</source>
        <translation>&lt;b&gt;Use the sample curve&lt;/b&gt; as the blank</translation>
    </message>
    <message>
        <source>Внимание</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>kestro::MeasurementRun</name>
    <message>
        <source>          Развёртка. Отброшено точек, которые прибор не мог измерить: %1 из %2%3</source>
        <translation>          Sweep. Dropped points the instrument cannot have measured: %1 of %2%3</translation>
    </message>
    <message>
        <source>; повтор исключён</source>
        <translation>; repetition excluded</translation>
    </message>
    <message>
        <source>Номер серии (из %1):</source>
        <translation>Repetition (of %1):</translation>
    </message>
    <message>
        <source>Осталось, сек:</source>
        <translation>Remaining, s:</translation>
    </message>
    <message>
        <source>Прошло, сек:</source>
        <translation>Elapsed, s:</translation>
    </message>
    <message>
        <source>Развертка</source>
        <translation>Sweep</translation>
    </message>
    <message>
        <source> [обратный ход]</source>
        <translation> [reverse pass]</translation>
    </message>
    <message>
        <source> [прямой  ход]</source>
        <translation> [forward pass]</translation>
    </message>
    <message>
        <source>Стоп потенциал</source>
        <translation>Stop potential</translation>
    </message>
</context>
<context>
    <name>kestro::MethodCommands</name>
    <message>
        <source>Загрузка методики</source>
        <translation>Load method</translation>
    </message>
    <message>
        <source>Файлы методик анализа (*.mtd)</source>
        <translation>Analysis method files (*.mtd)</translation>
    </message>
    <message>
        <source>Сохранение методики</source>
        <translation>Save method</translation>
    </message>
</context>
<context>
    <name>kestro::OperationsController</name>
    <message>
        <source>Прибор не подключен.</source>
        <translation>The instrument is not connected.</translation>
    </message>
    <message>
        <source>Сообщение</source>
        <translation>Message</translation>
    </message>
</context>
<context>
    <name>kestro::ProgressPanel</name>
    <message>
        <source>Этап: </source>
        <translation>Stage: </translation>
    </message>
    <message>
        <source>Номер серии (из 0):</source>
        <translation>Series number (of 0):</translation>
    </message>
    <message>
        <source>Осталось, сек:</source>
        <translation>Left, s:</translation>
    </message>
    <message>
        <source>Вибр.</source>
        <translation>Vibr.</translation>
    </message>
    <message>
        <source>Регулировка уровня вибрации</source>
        <translation>Adjust the vibration level</translation>
    </message>
    <message>
        <source>Текущий уровень вибрации</source>
        <translation>Current vibration level</translation>
    </message>
    <message>
        <source>Номер серии (из 99):</source>
        <translation>Series number (of 99):</translation>
    </message>
    <message>
        <source>Прошло, сек:</source>
        <translation>Elapsed, s:</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Прекратить измерение</source>
        <translation>Stop the measurement</translation>
    </message>
    <message>
        <source>Пропустить</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Закончить этап</source>
        <translation>End the stage</translation>
    </message>
</context>
<context>
    <name>kestro::QualityPanel</name>
    <message>
        <source>Неопределённость результатов (k = 2), пределы и извлечение</source>
        <translation>Uncertainty of the results (k = 2), limits and recovery</translation>
    </message>
    <message>
        <source>Элемент</source>
        <translation>Element</translation>
    </message>
    <message>
        <source>Результат ± U</source>
        <translation>Result ± U</translation>
    </message>
    <message>
        <source>U, %</source>
        <translation>U, %</translation>
    </message>
    <message>
        <source>Предел
колич. опр.</source>
        <translation>Limit of
quantification</translation>
    </message>
    <message>
        <source>Извлечение, %</source>
        <translation>Recovery, %</translation>
    </message>
    <message>
        <source>Бюджет неопределённости</source>
        <translation>Uncertainty budget</translation>
    </message>
    <message>
        <source>Контрольная карта…</source>
        <translation>Control chart…</translation>
    </message>
    <message>
        <source>Вклад величин: доля в квадрате суммарной неопределённости, %; в скобках — относительная стандартная неопределённость величины, %</source>
        <translation>Contributions: share of the squared combined uncertainty, %; in brackets the relative standard uncertainty of the quantity, %</translation>
    </message>
    <message>
        <source>Величина</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Канал A</source>
        <translation>Channel A</translation>
    </message>
    <message>
        <source>Канал B</source>
        <translation>Channel B</translation>
    </message>
    <message>
        <source>Канал C</source>
        <translation>Channel C</translation>
    </message>
    <message>
        <source>Комментарий:</source>
        <translation>Comment:</translation>
    </message>
    <message>
        <source>Принять в журнал</source>
        <translation>Accept into journal</translation>
    </message>
    <message>
        <source>Результат ниже предела количественного определения</source>
        <translation>Result below the limit of quantification</translation>
    </message>
    <message>
        <source>По каналам %1</source>
        <translation>By channels %1</translation>
    </message>
    <message>
        <source>нет (%1)</source>
        <translation>none (%1)</translation>
    </message>
    <message>
        <source>Нет результата для сравнения с аттестованным значением</source>
        <translation>No result to compare with the assigned value</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>В пределах допустимого диапазона %1 %</source>
        <translation>Within the acceptance range %1 %</translation>
    </message>
    <message>
        <source>Вне допустимого диапазона %1 %</source>
        <translation>Outside the acceptance range %1 %</translation>
    </message>
    <message>
        <source>Принято в журнал: строка %1</source>
        <translation>Accepted into journal: row %1</translation>
    </message>
    <message>
        <source>Принято в журнал: строки %1–%2</source>
        <translation>Accepted into journal: rows %1–%2</translation>
    </message>
    <message>
        <source>Не принято в журнал: %1</source>
        <translation>Not accepted into journal: %1</translation>
    </message>
</context>
<context>
    <name>kestro::ReportsController</name>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Сохранить протокол анализа</source>
        <translation>Save analysis protocol</translation>
    </message>
    <message>
        <source>Файлы rtf (*.rtf);;Любые файлы (*)</source>
        <translation>RTF files (*.rtf);;All files (*)</translation>
    </message>
    <message>
        <source>Подтверждение</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot; уже существует.
Заменить его?</source>
        <translation>The file &quot;%1&quot; already exists.
Replace it?</translation>
    </message>
    <message>
        <source>Шаблон протокола &quot;%1&quot; не найден.</source>
        <translation>Protocol template &quot;%1&quot; not found.</translation>
    </message>
    <message>
        <source>Шаблон протокола &quot;%1&quot; не является документом RTF.</source>
        <translation>Protocol template &quot;%1&quot; is not an RTF document.</translation>
    </message>
    <message>
        <source>Шаблон протокола &quot;%1&quot; повреждён (файл обрезан или испорчен).</source>
        <translation>Protocol template &quot;%1&quot; is damaged (the file is cut short or corrupted).</translation>
    </message>
    <message>
        <source>Шаблон протокола &quot;%1&quot; сохранён как текст UTF-8; сохраните его заново из текстового редактора в формате RTF.</source>
        <translation>Protocol template &quot;%1&quot; was saved as UTF-8 text; save it again from a word processor in RTF format.</translation>
    </message>
    <message>
        <source>Шаблон протокола &quot;%1&quot; слишком большой.</source>
        <translation>Protocol template &quot;%1&quot; is too large.</translation>
    </message>
    <message>
        <source>Шаблон протокола &quot;%1&quot; не удаётся прочитать.</source>
        <translation>Protocol template &quot;%1&quot; cannot be read.</translation>
    </message>
    <message>
        <source>Протокол не записан.</source>
        <translation>The protocol was not written.</translation>
    </message>
    <message>
        <source>Не удалось записать протокол &quot;%1&quot;.</source>
        <translation>Could not write the protocol &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Протокол анализа</source>
        <translation>Analysis protocol</translation>
    </message>
    <message>
        <source>Протокол записан в файл &quot;%1&quot;, но открыть его не удалось: нет программы для файлов RTF.</source>
        <translation>The protocol was written to &quot;%1&quot; but could not be opened: no program for RTF files.</translation>
    </message>
    <message>
        <source>Печать таблицы результатов. Подтверждаем?</source>
        <translation>Print the results table. Confirm?</translation>
    </message>
    <message>
        <source>Не удалось начать печать на принтере &quot;%1&quot;.</source>
        <translation>Could not start printing on the printer &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Не удалось записать файлы данных в папку &quot;%1&quot;.</source>
        <translation>Could not write the data files into the folder &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Файлы данных записаны в папку &quot;%1&quot;</source>
        <translation>Data files written into the folder &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>kestro::RunController</name>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Все кривые, записанные ранее как &quot;%1&quot; будут переписаны заново.
<byte value="xd"/>Продолжить ?</source>
        <translation>All curves recorded earlier as &quot;%1&quot; will be recorded anew.
<byte value="xd"/>Continue?</translation>
    </message>
    <message>
        <source>Сообщение</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Прибор не подключен.</source>
        <translation>The instrument is not connected.</translation>
    </message>
    <message>
        <source> Нет ответа от прибора </source>
        <translation> No answer from the instrument </translation>
    </message>
    <message>
        <source>Резервная копия измерений не записана:
%1</source>
        <translation>The backup of the measurements was not written:
%1</translation>
    </message>
    <message>
        <source>%1, повтор %2: отброшено точек, которые прибор не мог измерить: %3 из %4</source>
        <translation>%1, repetition %2: dropped points the instrument cannot have measured: %3 of %4</translation>
    </message>
    <message>
        <source>; повтор исключён из расчёта</source>
        <translation>; repetition excluded from the calculation</translation>
    </message>
</context>
<context>
    <name>kestro::ServiceRun</name>
    <message>
        <source>  Этап %1: нет связи с прибором</source>
        <translation>  Stage %1: no connection to the instrument</translation>
    </message>
</context>
<context>
    <name>kestro::TCalcDlg</name>
    <message>
        <source>Распечатать результаты</source>
        <translation>Print results</translation>
    </message>
    <message>
        <source>Неопределённость</source>
        <translation>Uncertainty</translation>
    </message>
    <message>
        <source>Неопределённость, пределы, извлечение и журнал результатов</source>
        <translation>Uncertainty, limits, recovery and results journal</translation>
    </message>
    <message>
        <source>Журнал результатов</source>
        <translation>Results journal</translation>
    </message>
    <message>
        <source>Результаты не внесены в журнал:
%1</source>
        <translation>The results were not entered into the journal:
%1</translation>
    </message>
    <message>
        <source>Внимание</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Расчёт массовой концентрации ионов в пробе</source>
        <translation>Mass concentration of ions in the sample</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Копировать в буфер обмена</source>
        <translation>Copy to the clipboard</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Поверка</source>
        <translation>Verification</translation>
    </message>
    <message>
        <source>Концентрация эталонная</source>
        <translation>Reference concentration</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source> Расчёт по </source>
        <translation> Calculate by </translation>
    </message>
    <message>
        <source>стандарту</source>
        <translation>standard</translation>
    </message>
    <message>
        <source>добавке</source>
        <translation>addition</translation>
    </message>
    <message>
        <source> Рачёт по </source>
        <translation> Calculate by </translation>
    </message>
    <message>
        <source>высоте пика</source>
        <translation>peak height</translation>
    </message>
    <message>
        <source>площади под кривой</source>
        <translation>area under the curve</translation>
    </message>
    <message>
        <source>Учет фона</source>
        <translation>Subtract blank</translation>
    </message>
    <message>
        <source>Расчет по &quot;средним&quot;</source>
        <translation>Calculate from &quot;means&quot;</translation>
    </message>
    <message>
        <source> Параметры </source>
        <translation> Parameters </translation>
    </message>
    <message>
        <source>Пробы</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>Добавки</source>
        <translation>Addition</translation>
    </message>
    <message>
        <source>Стандарта</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Объект анализа</source>
        <translation>Object of analysis</translation>
    </message>
    <message>
        <source>Выход за пределы диапазона измерения для данного элемента</source>
        <translation>Outside the measuring range for this element</translation>
    </message>
</context>
<context>
    <name>kestro::TChartForm</name>
    <message>
        <source>Авто</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Поиск кривой</source>
        <translation>Find curve</translation>
    </message>
    <message>
        <source>Фон</source>
        <translation>Blank</translation>
    </message>
    <message>
        <source>Проба</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>Добавка</source>
        <translation>Addition</translation>
    </message>
    <message>
        <source>Проба с добавкой</source>
        <translation>Sample with addition</translation>
    </message>
    <message>
        <source>Стандарт</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Канал %1</source>
        <translation>Channel %1</translation>
    </message>
    <message>
        <source>Масштаб <byte value="xd"/>
оси токов</source>
        <translation>Current<byte value="xd"/>
axis scale</translation>
    </message>
    <message>
        <source>Разнос</source>
        <translation>Spread</translation>
    </message>
    <message>
        <source>Разнос снятых кривых по вертикали</source>
        <translation>Spread the recorded curves vertically</translation>
    </message>
    <message>
        <source>Включить всё</source>
        <translation>All on</translation>
    </message>
    <message>
        <source>Вкл/выкл остаточного тока</source>
        <translation>Residual current on/off</translation>
    </message>
    <message>
        <source>Выключить всё</source>
        <translation>All off</translation>
    </message>
    <message>
        <source>Тип линии остаточного тока</source>
        <translation>Residual-current line type</translation>
    </message>
    <message>
        <source>Прямая линия остаточного тока</source>
        <translation>Straight residual-current line</translation>
    </message>
    <message>
        <source>Мягкая линия остаточного тока</source>
        <translation>Soft residual-current line</translation>
    </message>
    <message>
        <source>Обычный режим</source>
        <translation>Normal mode</translation>
    </message>
    <message>
        <source>Таблица</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Вкл/выкл таблицы</source>
        <translation>Table on/off</translation>
    </message>
    <message>
        <source>Режим разметки</source>
        <translation>Marking mode</translation>
    </message>
</context>
<context>
    <name>kestro::TColorsDlg</name>
    <message>
        <source>Фон</source>
        <translation>Blank</translation>
    </message>
    <message>
        <source>Проба</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>Добавка</source>
        <translation>Addition</translation>
    </message>
    <message>
        <source>Стандарт</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Пик</source>
        <translation>Peak</translation>
    </message>
    <message>
        <source>Задание цветов</source>
        <translation>Colours</translation>
    </message>
    <message>
        <source>ВА кривые</source>
        <translation>Voltammograms</translation>
    </message>
    <message>
        <source>Яркость остаточного тока</source>
        <translation>Residual-current brightness</translation>
    </message>
    <message>
        <source>Ок</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>По умолчанию</source>
        <translation>Defaults</translation>
    </message>
</context>
<context>
    <name>kestro::TElectrTimer</name>
    <message>
        <source>Отмывка ячеек</source>
        <translation>Cell washing</translation>
    </message>
    <message>
        <source>Потенциал, В</source>
        <translation>Potential, V</translation>
    </message>
    <message>
        <source>Прошло времени</source>
        <translation>Time elapsed</translation>
    </message>
    <message>
        <source>Время, сек</source>
        <translation>Time, s</translation>
    </message>
    <message>
        <source>Вибрация</source>
        <translation>Vibration</translation>
    </message>
    <message>
        <source>Прекратить</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>kestro::TFormAbout2</name>
    <message>
        <source>О приборе</source>
        <translation>About the instrument</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>kestro::TFormRun</name>
    <message>
        <source>Служебный запуск</source>
        <translation>Service run</translation>
    </message>
    <message>
        <source>Время работы, час</source>
        <translation>Running time, h</translation>
    </message>
    <message>
        <source>Время, сек</source>
        <translation>Time, s</translation>
    </message>
    <message>
        <source>УФ</source>
        <translation>UV</translation>
    </message>
    <message>
        <source>Крышка</source>
        <translation>Lid</translation>
    </message>
    <message>
        <source>Клапан</source>
        <translation>Valve</translation>
    </message>
    <message>
        <source>Вибрация</source>
        <translation>Vibration</translation>
    </message>
    <message>
        <source> этап:</source>
        <translation> stage:</translation>
    </message>
    <message>
        <source>вкл.</source>
        <translation>on</translation>
    </message>
    <message>
        <source>п/о</source>
        <translation>v/o</translation>
    </message>
    <message>
        <source>Прошло времени:</source>
        <translation>Time elapsed:</translation>
    </message>
    <message>
        <source>Время окончания:</source>
        <translation>End time:</translation>
    </message>
    <message>
        <source>История зависания</source>
        <translation>Hang history</translation>
    </message>
    <message>
        <source>Запуск</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>kestro::TFormWait</name>
    <message>
        <source>&lt;b&gt;Подождите&lt;/b&gt;</source>
        <translation>&lt;b&gt;Please wait&lt;/b&gt;</translation>
    </message>
</context>
<context>
    <name>kestro::TFrameDeviceSelect</name>
    <message>
        <source>Поиск устройств</source>
        <translation>Search for devices</translation>
    </message>
    <message>
        <source>Скрыть</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>&lt;b&gt;Bluetooth адаптер не найден&lt;/b&gt;</source>
        <translation>&lt;b&gt;No Bluetooth adapter found&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Закройте программу и проверьте Bluetooth адаптер</source>
        <translation>Close the program and check the Bluetooth adapter</translation>
    </message>
    <message>
        <source>Возможные причины:
• адаптер не вставлен или выключен;
• Bluetooth отключён в системе (rfkill);
• служба bluetoothd не запущена;
• нет доступа к системной шине D-Bus.</source>
        <translation>Possible causes:
• the adapter is not plugged in or is switched off;
• Bluetooth is disabled in the system (rfkill);
• the bluetoothd service is not running;
• no access to the D-Bus system bus.</translation>
    </message>
    <message>
        <source>Действие</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Удалить устройство?</source>
        <translation>Remove the device?</translation>
    </message>
</context>
<context>
    <name>kestro::TPAddDlg</name>
    <message>
        <source>Параметры добавки</source>
        <translation>Addition parameters</translation>
    </message>
    <message>
        <source>Канал %1</source>
        <translation>Channel %1</translation>
    </message>
    <message>
        <source>Оптимум</source>
        <translation>Optimum</translation>
    </message>
    <message>
        <source>Оптимальные значения</source>
        <translation>Optimal values</translation>
    </message>
</context>
<context>
    <name>kestro::TPSampleDlg</name>
    <message>
        <source>Параметры пробы</source>
        <translation>Sample parameters</translation>
    </message>
    <message>
        <source>Размерность для расчета концентраций</source>
        <translation>Units of the concentrations</translation>
    </message>
</context>
<context>
    <name>kestro::TPStandDlg</name>
    <message>
        <source>Параметры стандарта</source>
        <translation>Standard parameters</translation>
    </message>
</context>
<context>
    <name>kestro::TParamsDlg</name>
    <message>
        <source>Всё как у канала A</source>
        <translation>All as in channel A</translation>
    </message>
    <message>
        <source>Крышка</source>
        <translation>Lid</translation>
    </message>
    <message>
        <source>Поднять</source>
        <translation>Raise</translation>
    </message>
    <message>
        <source>Опустить</source>
        <translation>Lower</translation>
    </message>
    <message>
        <source>Ок</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Начать регистрацию</source>
        <translation>Start recording</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Канал %1</source>
        <translation>Channel %1</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Значение &quot;%1&quot; в строке &quot;%2&quot;, столбце &quot;%3&quot; не является числом.</source>
        <translation>The value &quot;%1&quot; in row &quot;%2&quot;, column &quot;%3&quot; is not a number.</translation>
    </message>
</context>
<context>
    <name>kestro::TPrintDlg</name>
    <message>
        <source>Вывод на печать</source>
        <translation>Print output</translation>
    </message>
    <message>
        <source>Масштаб</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>1/3 Листа</source>
        <translation>1/3 Sheet</translation>
    </message>
    <message>
        <source>1/4 Листа</source>
        <translation>1/4 Sheet</translation>
    </message>
    <message>
        <source>1/9 Листа</source>
        <translation>1/9 Sheet</translation>
    </message>
    <message>
        <source> Печатать каналы </source>
        <translation> Print channels </translation>
    </message>
    <message>
        <source>А</source>
        <translation>A</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>C</source>
        <translation>C</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Настройка</source>
        <translation>Setup</translation>
    </message>
    <message>
        <source>PDF…</source>
        <translation>PDF…</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Сохранить графики в PDF</source>
        <translation>Save charts as PDF</translation>
    </message>
    <message>
        <source>Файлы PDF (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>Графики</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>Подтверждение</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot; уже существует.
Заменить его?</source>
        <translation>The file &quot;%1&quot; already exists.
Replace it?</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>kestro::TTrassDlg</name>
    <message>
        <source>Текущий метод анализа</source>
        <translation>Current analysis method</translation>
    </message>
    <message>
        <source>Общие</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Подготовительные этапы</source>
        <translation>Preparation stages</translation>
    </message>
    <message>
        <source>Развертка</source>
        <translation>Sweep</translation>
    </message>
    <message>
        <source>Ок</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Диапазон тока, мкА</source>
        <translation>Current range, µA</translation>
    </message>
    <message>
        <source>Интегрирование [мс]</source>
        <translation>Integration [ms]</translation>
    </message>
    <message>
        <source>Повторов в серии</source>
        <translation>Repetitions per series</translation>
    </message>
    <message>
        <source>2 электрода</source>
        <translation>2 electrodes</translation>
    </message>
    <message>
        <source>3 электрода</source>
        <translation>3 electrodes</translation>
    </message>
    <message>
        <source>Потенциал отмывки, В</source>
        <translation>Washing potential, V</translation>
    </message>
    <message>
        <source>Время отмывки, сек</source>
        <translation>Washing time, s</translation>
    </message>
    <message>
        <source>Вибрация (0-9)</source>
        <translation>Vibration (0-9)</translation>
    </message>
    <message>
        <source>Степень фильтрации</source>
        <translation>Filter order</translation>
    </message>
    <message>
        <source>Дифференцирование</source>
        <translation>Derivative</translation>
    </message>
    <message>
        <source>Сглаживание</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>Инверсия</source>
        <translation>Inversion</translation>
    </message>
    <message>
        <source>Подача газа</source>
        <translation>Gas supply</translation>
    </message>
    <message>
        <source> Азот</source>
        <translation> Nitrogen</translation>
    </message>
    <message>
        <source> Озон</source>
        <translation> Ozone</translation>
    </message>
    <message>
        <source> Нет</source>
        <translation> None</translation>
    </message>
    <message>
        <source>  Элемент</source>
        <translation>  Element</translation>
    </message>
    <message>
        <source>  Потенциал (В)</source>
        <translation>  Potential (V)</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>  Этап</source>
        <translation>  Stage</translation>
    </message>
    <message>
        <source> E1 [В]</source>
        <translation> E1 [V]</translation>
    </message>
    <message>
        <source> E2 [В]</source>
        <translation> E2 [V]</translation>
    </message>
    <message>
        <source> T [с]</source>
        <translation> T [s]</translation>
    </message>
    <message>
        <source>УФ</source>
        <translation>UV</translation>
    </message>
    <message>
        <source>Вибрация</source>
        <translation>Vibration</translation>
    </message>
    <message>
        <source>&lt;-&gt;</source>
        <translation>&lt;-&gt;</translation>
    </message>
    <message>
        <source>Газ</source>
        <translation>Gas</translation>
    </message>
    <message>
        <source>Не выполнять</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Выполнять всегда</source>
        <translation>Always run</translation>
    </message>
    <message>
        <source>Выполнить перед серией</source>
        <translation>Run before the series</translation>
    </message>
    <message>
        <source>Амплитуда импульса Ep [mV]</source>
        <translation>Pulse amplitude Ep [mV]</translation>
    </message>
    <message>
        <source>Пауза после развертки [с]: </source>
        <translation>Pause after the sweep [s]: </translation>
    </message>
    <message>
        <source>Обратный ход</source>
        <translation>Reverse sweep</translation>
    </message>
    <message>
        <source>Вибрация (0..9)</source>
        <translation>Vibration (0..9)</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>kestro::TTreatment</name>
    <message>
        <source>&amp;Начать подготовку</source>
        <translation>&amp;Start preparation</translation>
    </message>
    <message>
        <source>&amp;Прервать подготовку</source>
        <translation>&amp;Stop preparation</translation>
    </message>
    <message>
        <source>Подготовка рабочего электрода</source>
        <translation>Working electrode preparation</translation>
    </message>
    <message>
        <source>Ток [мА]:</source>
        <translation>Current [mA]:</translation>
    </message>
    <message>
        <source>Время [с]:</source>
        <translation>Time [s]:</translation>
    </message>
    <message>
        <source> Канал </source>
        <translation> Channel </translation>
    </message>
    <message>
        <source>2 электрода</source>
        <translation>2 electrodes</translation>
    </message>
    <message>
        <source>3 электрода</source>
        <translation>3 electrodes</translation>
    </message>
    <message>
        <source> Вибрация </source>
        <translation> Vibration </translation>
    </message>
    <message>
        <source>Включить</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Уровень (1-9)</source>
        <translation>Level (1-9)</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>&quot;%1&quot; не является числом</source>
        <translation>&quot;%1&quot; is not a number</translation>
    </message>
    <message>
        <source>Сообщение</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Прибор не подключен.</source>
        <translation>The instrument is not connected.</translation>
    </message>
</context>
<context>
    <name>kestro::VerificationController</name>
    <message>
        <source>Мастер поверки</source>
        <translation>Verification wizard</translation>
    </message>
    <message>
        <source>Данные поверки прибора</source>
        <translation>Instrument verification data</translation>
    </message>
    <message>
        <source>Вопрос</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Выйти из мастера?</source>
        <translation>Leave the wizard?</translation>
    </message>
    <message>
        <source>Сохранение данных поверки</source>
        <translation>Save verification data</translation>
    </message>
    <message>
        <source>Файлы поверки (*.pov)</source>
        <translation>Verification files (*.pov)</translation>
    </message>
    <message>
        <source>Сохранение протокола поверки</source>
        <translation>Save verification report</translation>
    </message>
    <message>
        <source>Текстовый файл RTF (*.rtf)</source>
        <translation>RTF text file (*.rtf)</translation>
    </message>
    <message>
        <source>Открыть данные поверки</source>
        <translation>Open verification data</translation>
    </message>
    <message>
        <source>Архив поверки (*.pov)</source>
        <translation>Verification archive (*.pov)</translation>
    </message>
    <message>
        <source>В данных поверки нет точки %1.</source>
        <translation>The verification data has no point %1.</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>kestro::VerificationPanel</name>
    <message>
        <source>Данные поверки прибора</source>
        <translation>Instrument verification data</translation>
    </message>
    <message>
        <source>Дата поверки:</source>
        <translation>Verification date:</translation>
    </message>
    <message>
        <source>Поверитель:</source>
        <translation>Verifier:</translation>
    </message>
    <message>
        <source>Прибор №:</source>
        <translation>Instrument No.:</translation>
    </message>
    <message>
        <source>ГСО:</source>
        <translation>CRM:</translation>
    </message>
    <message>
        <source>АС-1:</source>
        <translation>CM-1:</translation>
    </message>
    <message>
        <source>АС-2:</source>
        <translation>CM-2:</translation>
    </message>
    <message>
        <source>АС-3:</source>
        <translation>CM-3:</translation>
    </message>
    <message>
        <source>Температура, гр. С:</source>
        <translation>Temperature, °C:</translation>
    </message>
    <message>
        <source>Отн. влажность, %:</source>
        <translation>Rel. humidity, %:</translation>
    </message>
    <message>
        <source>Атм. дав., мм.рт.ст.:</source>
        <translation>Atm. pressure, mm Hg:</translation>
    </message>
    <message>
        <source>P, %</source>
        <translation>P, %</translation>
    </message>
    <message>
        <source>Канал A</source>
        <translation>Channel A</translation>
    </message>
    <message>
        <source>Канал B</source>
        <translation>Channel B</translation>
    </message>
    <message>
        <source>Канал C</source>
        <translation>Channel C</translation>
    </message>
    <message>
        <source>Точка %1</source>
        <translation>Point %1</translation>
    </message>
    <message>
        <source>Протокол</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>kestro::VerificationWizard</name>
    <message>
        <source>Подготовка</source>
        <translation>Preparation</translation>
    </message>
    <message>
        <source>Условия</source>
        <translation>Conditions</translation>
    </message>
    <message>
        <source>Точка 1</source>
        <translation>Point 1</translation>
    </message>
    <message>
        <source>Точка 2</source>
        <translation>Point 2</translation>
    </message>
    <message>
        <source>Точка 3</source>
        <translation>Point 3</translation>
    </message>
    <message>
        <source>Отчёт</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Отмывка</source>
        <translation>Washing</translation>
    </message>
    <message>
        <source>Фона</source>
        <translation>Blank</translation>
    </message>
    <message>
        <source>Пробы</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>Добавки</source>
        <translation>Addition</translation>
    </message>
    <message>
        <source>Погрешность</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Подготовка электрода</source>
        <translation>Electrode preparation</translation>
    </message>
    <message>
        <source>Регистрация</source>
        <translation>Measurement</translation>
    </message>
    <message>
        <source>Мастер проведёт поверку анализатора по кадмию в трёх точках. Подготовьте электроды, аттестованные смеси АС-1, АС-2, АС-3 и ГСО.</source>
        <translation>The wizard verifies the analyser with cadmium at three points. Prepare the electrodes, the certified mixtures CM-1, CM-2, CM-3 and the certified reference material (CRM).</translation>
    </message>
    <message>
        <source>Налейте в стаканчики фоновый раствор и отмойте электроды.</source>
        <translation>Fill the cups with the blank solution and wash the electrodes.</translation>
    </message>
    <message>
        <source>Налейте свежий фоновый раствор и запишите ток фона.</source>
        <translation>Pour fresh blank solution and record the blank current.</translation>
    </message>
    <message>
        <source>Внесите в стаканчики пробу и запишите ток пробы.</source>
        <translation>Add the sample to the cups and record the sample current.</translation>
    </message>
    <message>
        <source>Внесите добавку и запишите ток пробы с добавкой.</source>
        <translation>Make the addition and record the current of the sample with addition.</translation>
    </message>
    <message>
        <source>Переснять точку</source>
        <translation>Repeat the point</translation>
    </message>
    <message>
        <source>&lt; &amp;Назад</source>
        <translation>&lt; &amp;Back</translation>
    </message>
    <message>
        <source>&amp;Далее &gt;</source>
        <translation>&amp;Next &gt;</translation>
    </message>
    <message>
        <source>Готово</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Канал A</source>
        <translation>Channel A</translation>
    </message>
    <message>
        <source>Канал B</source>
        <translation>Channel B</translation>
    </message>
    <message>
        <source>Канал C</source>
        <translation>Channel C</translation>
    </message>
    <message>
        <source>Погрешность анализа в допустимых пределах (не более 20 %).</source>
        <translation>The analysis error is within the limits (not more than 20 %).</translation>
    </message>
    <message>
        <source>Погрешность анализа превышает 20 %. Переснимите точку или продолжите.</source>
        <translation>The analysis error exceeds 20 %. Repeat the point or continue.</translation>
    </message>
    <message>
        <source>Поверка завершена. Сохраните результаты и создайте протокол поверки.</source>
        <translation>Verification finished. Save the results and create the verification report.</translation>
    </message>
    <message>
        <source>Сохранить результаты</source>
        <translation>Save results</translation>
    </message>
    <message>
        <source>Создать протокол</source>
        <translation>Create report</translation>
    </message>
    <message>
        <source>Добро пожаловать в мастер поверки</source>
        <translation>Welcome to the verification wizard</translation>
    </message>
    <message>
        <source>Условия проведения поверки</source>
        <translation>Verification conditions</translation>
    </message>
    <message>
        <source>Отмывка электродов</source>
        <translation>Electrode washing</translation>
    </message>
    <message>
        <source>Регистрация тока фона</source>
        <translation>Recording the blank current</translation>
    </message>
    <message>
        <source>Регистрация тока пробы</source>
        <translation>Recording the sample current</translation>
    </message>
    <message>
        <source>Регистрация тока пробы с добавкой</source>
        <translation>Recording the current of the sample with addition</translation>
    </message>
    <message>
        <source>Погрешность анализа</source>
        <translation>Analysis error</translation>
    </message>
    <message>
        <source>Отчёт о поверке прибора</source>
        <translation>Instrument verification report</translation>
    </message>
    <message>
        <source>Расчёт...</source>
        <translation>Calculating...</translation>
    </message>
    <message>
        <source>Погрешность анализа, %</source>
        <translation>Analysis error, %</translation>
    </message>
    <message>
        <source>Результат не получен: переснимите точку.</source>
        <translation>No result: repeat the point.</translation>
    </message>
    <message>
        <source>(хх%)</source>
        <translation>(xx%)</translation>
    </message>
    <message>
        <source>Прибор №: %1</source>
        <translation>Instrument No.: %1</translation>
    </message>
</context>
</TS>
