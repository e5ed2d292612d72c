function RunScript()
	SetBirdToPoint("reza", {x = "8600", y = "5000", skin = "apron", animation = "", delay = "0"})
	SetBirdToPoint("george", {x = "9000", y = "4950", skin = "", animation = "", delay = "0"})
	MoveCameraToPoint("reza", {x = "8800", y = "4600", time = "1", canvScale = "0.6", delay = "1"})
	ExcuteRepair("reza", {questId = "ch4_decorate_the_gazebo", state = "init", auto = "true"})
	PlayAnimation("reza", {animation = "UR_happy", loop = "-1", skin = "default", dir = "1", name = "reza"})
	StartDrama("reza", {id = "ch4_decorate_the_gazebo_init"})
	AddLastAction()
end
