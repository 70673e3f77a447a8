object Form1: TForm1
  Left = 0
  Top = 0
  Caption = #32465#23450#23646#24615#35745#31639
  ClientHeight = 285
  ClientWidth = 272
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  BorderIcons = [biSystemMenu, biMinimize, biMaximize]
  BorderStyle = bsSizeable
  Position = poDefaultPosOnly
  PixelsPerInch = 96
  TextHeight = 13
  object CheckBox1: TCheckBox
    Left = 24
    Top = 16
    Width = 97
    Height = 17
    TabOrder = 0
    OnClick = CheckBox1Click
  end
  object CheckBox2: TCheckBox
    Left = 24
    Top = 39
    Width = 97
    Height = 17
    TabOrder = 1
    OnClick = CheckBox1Click
  end
  object CheckBox3: TCheckBox
    Left = 24
    Top = 64
    Width = 97
    Height = 17
    TabOrder = 2
    OnClick = CheckBox1Click
  end
  object CheckBox4: TCheckBox
    Left = 24
    Top = 87
    Width = 97
    Height = 17
    TabOrder = 3
    OnClick = CheckBox1Click
  end
  object CheckBox5: TCheckBox
    Left = 24
    Top = 112
    Width = 97
    Height = 17
    TabOrder = 4
    OnClick = CheckBox1Click
  end
  object CheckBox6: TCheckBox
    Left = 24
    Top = 135
    Width = 97
    Height = 17
    TabOrder = 5
    OnClick = CheckBox1Click
  end
  object CheckBox7: TCheckBox
    Left = 24
    Top = 160
    Width = 97
    Height = 17
    TabOrder = 6
    OnClick = CheckBox1Click
  end
  object CheckBox8: TCheckBox
    Left = 24
    Top = 183
    Width = 97
    Height = 17
    TabOrder = 7
    OnClick = CheckBox1Click
  end
  object Edit1: TEdit
    Left = 24
    Top = 206
    Width = 121
    Height = 21
    TabOrder = 8
    AccessibleName = #32465#23450#20540
  end
end
